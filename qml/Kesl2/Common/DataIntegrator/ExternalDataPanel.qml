import QtQuick 2.15
import "../../fonts"
import "."

// The newest records of a live tile's camera, beside its picture: each record's values under one
// another, newest first. The scroll bar and the back-to-top button show while the pointer is over
// the list.
//   ExternalDataPanel { nodeID: cell.nodeID }
Rectangle {
    id: root
    objectName: "externalDataPanel"

    property string nodeID: ""
    readonly property alias externalDataModel: model.records
    readonly property alias modelLogic: model
    readonly property alias panelLogic: panel
    readonly property alias list: list
    readonly property alias backToTopButton: top
    property var plugin: typeof DataIntegratorPlugin !== "undefined" ? DataIntegratorPlugin : null

    color: "#232629"
    clip: true

    ExternalDataModelLogic {
        id: model
        nodeID: root.nodeID
    }
    ExternalDataPanelLogic {
        id: panel
        overList: hover.containsMouse
        overButton: topArea.containsMouse
        scrollable: list.contentHeight > list.height
    }
    Connections {
        target: root.plugin
        ignoreUnknownSignals: true
        function onReceiveData(data) { model.receive(data) }
    }

    ListView {
        id: list
        objectName: "externalDataList"
        anchors.fill: parent
        anchors.margins: 6
        spacing: 6
        model: root.externalDataModel
        boundsBehavior: Flickable.StopAtBounds
        delegate: ExternalDataItemDelegate {
            width: list.width - 8
            record: modelData
        }
    }
    MouseArea {
        id: hover
        anchors.fill: list
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }
    Rectangle {
        objectName: "externalDataScrollBar"
        anchors.right: parent.right
        width: 4
        radius: 2
        color: "#5a5f64"
        visible: panel.barVisible
        y: list.visibleArea.yPosition * root.height
        height: list.visibleArea.heightRatio * root.height
    }
    Rectangle {
        id: top
        objectName: "externalDataBackToTop"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        width: 24
        height: 24
        radius: 12
        color: "#80000000"
        visible: panel.barVisible
        Text {
            anchors.centerIn: parent
            text: "\u2191"
            color: "#ffffff"
            font.pixelSize: 14
        }
        MouseArea {
            id: topArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: list.positionViewAtBeginning()
        }
    }
}
