import QtQuick 2.15

// The strip at the bottom of a cell's cover: play and zoom. "hide" keeps it below the cover,
// "peek" shows its top 10 px, "show" the whole 40-px buttons.
Item {
    id: root

    property bool playEnabled: false
    property bool zoomEnabled: false
    property string zoomTip: ""
    readonly property bool hovered: area.containsMouse || playButton.hovered || zoomButton.hovered
    property real coverHeight: 0

    signal play()
    signal zoom()

    height: Math.max(coverHeight / 5, 30)
    state: "hide"

    // the buttons may stand taller than the strip: the pointer counts as on it over them too
    MouseArea {
        id: area
        width: root.width
        height: Math.max(root.height, 40)
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    Row {
        objectName: "coverButtons"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 2
        SnapshotCoverControlButton {
            id: playButton
            objectName: "playButton"
            width: 40
            height: 40
            roundLeft: true
            enabled: root.playEnabled
            iconSource: "../../img/btn_thumbnail_play.svg"
            tooltipText: qsTr("Play")
            onClicked: root.play()
        }
        SnapshotCoverControlButton {
            id: zoomButton
            objectName: "zoomButton"
            width: 40
            height: 40
            roundLeft: false
            enabled: root.zoomEnabled
            iconSource: "../../img/btn_thumbnail_zoomin.svg"
            tooltipText: root.zoomTip
            onClicked: root.zoom()
        }
    }

    states: [
        State { name: "hide"; PropertyChanges { target: root; y: root.coverHeight; visible: false } },
        State { name: "peek"; PropertyChanges { target: root; y: root.coverHeight - 10; visible: true } },
        State { name: "show"; PropertyChanges { target: root; y: root.coverHeight - Math.max(root.height, 40); visible: true } }
    ]
    transitions: Transition {
        SequentialAnimation {
            PropertyAction { property: "visible"; value: true }
            NumberAnimation { property: "y"; duration: 200; easing.type: Easing.OutQuint }
            PropertyAction { property: "visible" }
        }
    }
}
