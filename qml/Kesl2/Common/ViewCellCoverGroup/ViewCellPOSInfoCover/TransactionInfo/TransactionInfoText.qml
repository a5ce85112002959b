import QtQuick 2.15
import "../../../../fonts"

// A text of the receipt panel: outlined so that it reads over any picture, cut in the middle when
// too long. State "value" (the default), "title" or "highlighted" picks its colour.
Text {
    id: root

    readonly property color valueColor: "#ffffff"
    readonly property color titleColor: "#9e9e9e"
    readonly property color highlightedColor: "#ffc619"

    state: "value"
    color: valueColor
    style: Text.Outline
    styleColor: "#4C000000"
    elide: Text.ElideMiddle
    textFormat: Text.PlainText
    font.family: RobotoRegular.name
    font.pixelSize: 14
    font.weight: Font.DemiBold
    font.letterSpacing: 0.5

    states: [
        State { name: "value"; PropertyChanges { target: root; color: root.valueColor } },
        State { name: "title"; PropertyChanges { target: root; color: root.titleColor } },
        State { name: "highlighted"; PropertyChanges { target: root; color: root.highlightedColor } }
    ]
}
