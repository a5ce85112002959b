import QtQuick 2.15
import "../../../fonts"

// One group of display modes in the pop-up: its name over a flow of its modes.
Column {
    id: root

    property string kind: "fisheye"
    property string groupName: ""
    property var modes: null
    property string currentName: ""

    signal chosen(string name)
    signal modeHovered(bool on)

    spacing: 8

    Text {
        text: qsTr(root.groupName)
        color: "#a0a0a0"
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }

    Flow {
        width: root.width
        spacing: 10
        Repeater {
            model: root.modes
            delegate: DisplayModeItemDelegate {
                kind: root.kind
                modeName: model.name
                current: model.name === root.currentName
                onChosen: root.chosen(name)
                onHoveredChanged: root.modeHovered(hovered)
            }
        }
    }
}
