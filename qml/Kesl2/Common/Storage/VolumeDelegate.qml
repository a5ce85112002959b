import QtQuick 2.15
import "../../fonts"
import "../Button"
import "../NAS"

// A storage tile: the disk with its gauge and marks, the root path, and a delete button while the
// pointer is over the tile.
Rectangle {
    id: root

    property string rootPath: ""
    property var sizeKB: 0
    property var availableKB: 0
    property bool isNAS: false
    property bool isRecover: false
    // the delete button sits in the tile's pointer area, so pointing at it keeps the tile hovered
    readonly property bool hovered: area.containsMouse

    signal removeButtonClicked()
    signal tileEntered()
    signal tileExited()

    width: 120
    height: 130
    color: hovered ? "#3a3f44" : "#34393d"

    MouseArea {
        id: area
        objectName: "volumeTileArea"
        anchors.fill: parent
        hoverEnabled: true
        onEntered: root.tileEntered()
        onExited: root.tileExited()

        IconTextButton {
            id: deleteButton
            objectName: "btnVolumeDelete"
            anchors.right: parent.right
            anchors.rightMargin: 4
            y: 4
            z: 1
            width: 24
            height: 24
            visible: root.hovered
            buttonColor: "transparent"
            iconSource: "../../img/storage/btn_volume_delete.svg"
            iconSourceSize: Qt.size(20, 20)
            onClicked: root.removeButtonClicked()
        }
    }
    DiskIcon {
        objectName: "volumeTileDisk"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        sizeKB: root.sizeKB
        availableKB: root.availableKB
        isNAS: root.isNAS
        isRecover: root.isRecover
    }
    Text {
        objectName: "volumeTilePath"
        x: 6
        y: 80
        width: parent.width - 12
        horizontalAlignment: Text.AlignHCenter
        text: root.rootPath
        color: "#e6e6e6"
        elide: Text.ElideMiddle
        textFormat: Text.PlainText
        font.family: RobotoRegular.name
        font.pixelSize: 13
    }
}
