import QtQuick 2.15
import "../../../fonts"
import "../.."
import "DisplayModes.js" as DisplayModes

// One display mode in the pop-up: its small layout picture over its name, the current and the
// hovered one highlighted, its tip after a second of hovering.
Item {
    id: root
    objectName: kind + "Mode_" + modeName

    property string kind: "fisheye"
    property string modeName: ""
    property bool current: false
    readonly property bool hovered: hover.hovered
    readonly property bool tipShown: tip.visible
    readonly property var mode: DisplayModes.layout(kind, modeName)

    signal chosen(string name)

    width: 48
    height: column.height

    LayoutSnapshotCtrl {
        id: snapshot
        targetWidth: 38
        targetHeight: 28
        visible: false
        function picture(cellRect, circle, colour) {
            lineColor = colour
            circleIdx = circle
            return getLayoutImgStr(cellRect)
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: 4

        Image {
            objectName: root.kind + "ModePicture"
            x: (root.width - width) / 2
            width: 38
            height: 28
            cache: false
            source: root.mode ? "data:image/jpeg;base64," + snapshot.picture(root.mode.cellRect,
                      DisplayModes.circleOf(root.kind, root.mode),
                      DisplayModes.pictureColor(root.kind, root.current, root.hovered)) : ""
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.modeName
            elide: Text.ElideRight
            color: root.current || root.hovered ? "#44a8f6" : "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 11
        }
    }

    Timer {
        id: tipDelay
        interval: 1000
        running: root.hovered
        onTriggered: tip.visible = true
    }
    onHoveredChanged: if (!hovered) tip.visible = false

    Rectangle {
        id: tip
        objectName: root.kind + "ModeTip"
        visible: false
        z: 10
        y: -height - 2
        width: tipText.implicitWidth + 12
        height: tipText.implicitHeight + 8
        color: "#fcfcb2"
        border.color: "#3e3333"
        radius: 2
        Text {
            id: tipText
            anchors.centerIn: parent
            text: root.mode ? qsTr(root.mode.tip) : ""
            color: "#3e3333"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }

    // Hover through a handler: the pop-up's own handler still sees the pointer over its modes.
    HoverHandler { id: hover }
    MouseArea {
        anchors.fill: parent
        onClicked: root.chosen(root.modeName)
    }
}
