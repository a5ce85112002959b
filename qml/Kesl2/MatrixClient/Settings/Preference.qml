import QtQuick 2.15

// "System preference" of the video-wall client: the bundle's panels and our start-up panel, one
// Apply and Cancel for all of them.
Item {
    id: page
    objectName: "matrixPreference"

    // The bundle's panels sit in its Matrix folder.
    function bundlePanel(name) { return Qt.resolvedUrl("../../../QMLPlugins/Senvarro/QML/Matrix/" + name + ".qml") }
    // The panels' documents, in page order: the bundle's, with our start-up panel among them.
    property var panelSources: [bundlePanel("LanguagePanel"), bundlePanel("ExportSnapshotPanel"),
                                Qt.resolvedUrl("../Startup/MatrixStartupSetupPanel.qml"),
                                bundlePanel("StreamingConnectionPanel"), bundlePanel("ImageResamplingPanel")]
    // The loaded panels, in page order.
    property var panels: []
    function refreshPanels() {
        var l = []
        for (var i = 0; i < loaders.count; ++i) {
            var ld = loaders.itemAt(i)
            if (ld && ld.item)
                l.push(ld.item)
        }
        panels = l
    }
    readonly property var languagePanel: panelNamed("languagePanel")
    readonly property var exportPanel: panelNamed("exportSnapshotPanel")
    readonly property bool hasDirty: panels.some(function (p) { return p.hasDirty })
    readonly property string exportPath: exportPanel && exportPanel.exportPath ? exportPanel.exportPath : ""
    property bool busy: false
    readonly property bool applyEnabled: exportPath.length > 0 && hasDirty && !busy
    readonly property bool cancelEnabled: applyEnabled
    property string tipText: ""
    property int successCount: 0

    signal applied(bool ok)

    function panelNamed(name) {
        for (var i = 0; i < panels.length; ++i)
            if (panels[i].objectName === name)
                return panels[i]
        return null
    }

    function apply() {
        if (!applyEnabled)
            return false
        if (exportPanel && typeof exportPanel.checkSettings === "function" && !exportPanel.checkSettings())
            return false
        busy = true
        tipText = ""
        var list = panels.slice()
        var failed = []
        var pending = list.length
        list.forEach(function (p) {
            var answered = false
            p.apply(function (ok) {
                if (answered)
                    return
                answered = true
                if (!ok)
                    failed.push(p.title)
                if (--pending === 0)
                    finish(failed)
            })
        })
        return true
    }
    function finish(failed) {
        busy = false
        if (failed.length > 0) {
            tipText = qsTr("Failed to apply %1").arg(failed.join(","))
            applied(false)
            return
        }
        ++successCount
        applied(true)
        if (languagePanel && typeof languagePanel.showMessage === "function")
            languagePanel.showMessage()
    }
    function reload() {
        tipText = ""
        panels.forEach(function (p) { p.reload() })
    }

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: 60
        contentHeight: column.height
        clip: true
        Column {
            id: column
            width: parent.width
            spacing: 10
            Repeater {
                id: loaders
                model: page.panelSources
                Loader {
                    width: column.width
                    source: modelData
                    onLoaded: page.refreshPanels()
                }
            }
        }
    }

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        spacing: 10
        Text {
            objectName: "preferenceTip"
            anchors.verticalCenter: parent.verticalCenter
            visible: text.length > 0
            color: "#f8c066"
            font.pixelSize: 13
            text: page.tipText
        }
        Rectangle {
            objectName: "preferenceApplyButton"
            width: 90; height: 30; radius: 2
            color: !page.applyEnabled ? "#3a3f44" : (successEffect.running ? "#3f9a5a" : "#3a6f99")
            opacity: page.applyEnabled || successEffect.running ? 1 : 0.5
            Text { anchors.centerIn: parent; color: "#ffffff"; text: page.busy ? "..." : qsTr("Apply") }
            MouseArea { anchors.fill: parent; enabled: page.applyEnabled; onClicked: page.apply() }
        }
        Rectangle {
            objectName: "preferenceCancelButton"
            width: 90; height: 30; radius: 2
            color: "#2b3033"
            opacity: page.cancelEnabled ? 1 : 0.5
            Text { anchors.centerIn: parent; color: "#ffffff"; text: qsTr("Cancel") }
            MouseArea { anchors.fill: parent; enabled: page.cancelEnabled; onClicked: page.reload() }
        }
    }
    // The buttons' success effect: a short green flash.
    Timer {
        id: successEffect
        objectName: "preferenceSuccessEffect"
        interval: 1500
    }
    onSuccessCountChanged: successEffect.restart()
}
