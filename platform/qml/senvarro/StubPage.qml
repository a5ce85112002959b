import QtQuick 2.15
import "qrc:/Kesl2/ConfigCommon"

// A settings page of the bundle, as the client sees it: built on the program's page frame (the
// host hands it its window and panel), tests set `hasDirty` and say how the dirty check answers.
ConfigPage {
    id: page

    // "continue": the check runs the held-back action at once; "hold": it waits for continueHeld().
    property string dirtyAnswer: "continue"
    property var heldAction: null
    property int dirtyChecks: 0
    // How often the page's add-site button was pressed from outside (the site-management page).
    property int addSiteClicks: 0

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
    Rectangle {
        anchors.fill: parent
        color: "#2e3236"
        // what the user reads in place of the page: whose page it is and why it is not there
        Text {
            objectName: "bundlePageMessage"
            anchors.centerIn: parent
            width: Math.max(0, parent.width - 80)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "#e6e6e6"
            font.pixelSize: 16
            text: qsTr("This settings page belongs to the settings bundle, which this build does not include.")
        }
    }
}
