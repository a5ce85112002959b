import QtQuick 2.15
import "../Loading"
import "../../fonts"
import "ProgressStatus"

// What covers a settings page while it cannot show its content: loading (a busy cover that takes
// every mouse button), nothing loaded, several things selected, and the progress of long work
// (the progress panel, the "done" tick and the failure window). The state is one of the names
// below; "" shows the page.
Item {
    id: root

    readonly property string archiveLoading: "archiveLoading"
    readonly property string noArchiveLoaded: "noArchiveLoaded"
    readonly property string multipleArchiveSelected: "multipleArchiveSelected"
    readonly property string progressRunning: "progressRunning"
    readonly property string progressSuccess: "progressSuccess"
    readonly property string progressFailed: "progressFailed"

    // where the page's right part begins: the empty and multiple-selection panels cover it only
    property real rightPageX: 0
    property bool isWarning: false
    property Component emptyPanel: illustration
    property Component multipleSelectionPanel: illustration
    property alias failedMsg: progress.failedMsg
    readonly property alias progressStatus: progress

    states: [
        State { name: root.archiveLoading },
        State { name: root.noArchiveLoaded },
        State { name: root.multipleArchiveSelected },
        State { name: root.progressRunning },
        State { name: root.progressSuccess },
        State { name: root.progressFailed }
    ]
    onStateChanged: {
        if (state === progressRunning)
            progress.start()
        else if (state === progressSuccess)
            progress.showSuccess()
        else if (state === progressFailed)
            progress.showFail()
    }

    Rectangle {
        id: busyCover
        objectName: "pageStatusBusyCover"
        anchors.fill: parent
        color: "#b3232629"
        visible: root.state === root.archiveLoading
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel.accepted = true
        }
        Loading {
            objectName: "pageStatusBusyMark"
            anchors.centerIn: parent
            visible: busyCover.visible
        }
    }
    Loader {
        objectName: "pageStatusEmptyPanel"
        x: root.rightPageX
        width: root.width - x
        height: root.height
        active: root.state === root.noArchiveLoaded
        sourceComponent: root.emptyPanel
        property string illustrationSource: "../../img/img_storage_empty.svg"
        property string illustrationText: qsTr("No storage is loaded")
    }
    Loader {
        objectName: "pageStatusMultiplePanel"
        x: root.rightPageX
        width: root.width - x
        height: root.height
        active: root.state === root.multipleArchiveSelected
        sourceComponent: root.multipleSelectionPanel
        property string illustrationSource: "../../img/img_storage_multiple.svg"
        property string illustrationText: qsTr("Several storages are selected")
    }
    ProgressStatusLoader {
        id: progress
        objectName: "pageStatusProgress"
        anchors.fill: parent
    }

    // The storage illustrations: a picture and a line under it, on the page's colour.
    Component {
        id: illustration
        Rectangle {
            color: "#2e3236"
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
            Column {
                anchors.centerIn: parent
                spacing: 16
                Image {
                    objectName: "pageStatusIllustration"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 96
                    height: 96
                    sourceSize: Qt.size(96, 96)
                    source: parent.parent.parent.illustrationSource
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    color: root.isWarning ? "#f5b800" : "#a0a4a8"
                    font.family: RobotoRegular.name
                    font.pixelSize: 16
                    textFormat: Text.PlainText
                    text: parent.parent.parent.illustrationText
                }
            }
        }
    }
}
