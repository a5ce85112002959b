import QtQuick 2.15

// A settings page of the bundle, as the client sees it: the host hands it its window and panel,
// tests set `hasDirty` and say how the dirty check answers.
Rectangle {
    id: page

    property var hostWindow: null
    property var rootPanel: null
    property bool hasDirty: false
    // "continue": the check runs the held-back action at once; "hold": it waits for continueHeld().
    property string dirtyAnswer: "continue"
    property var heldAction: null
    property int dirtyChecks: 0
    // How often the page's add-site button was pressed from outside (the site-management page).
    property int addSiteClicks: 0

    signal close()

    function actionDirtyCheck(deferAction) {
        ++dirtyChecks
        if (dirtyAnswer === "hold")
            heldAction = deferAction
        else if (typeof deferAction === "function")
            deferAction()
    }
    function clickAddSite() { ++addSiteClicks }
    function continueHeld() {
        var a = heldAction
        heldAction = null
        if (typeof a === "function")
            a()
    }

    objectName: "senvarroPage"
    color: "#2e3236"
    Text {
        anchors.centerIn: parent
        color: "#e6e6e6"
        font.pixelSize: 16
        text: "Senvarro stub page"
    }
}
