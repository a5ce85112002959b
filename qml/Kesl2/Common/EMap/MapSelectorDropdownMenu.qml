import QtQuick 2.15
import "."

// The selector's open list: the back row while an area is open, then the area's rows.
Rectangle {
    id: menu

    property alias model: list.model
    property string backText: ""
    property bool showBack: false
    property int itemHeight: 40
    property int textSize: 16
    readonly property alias list: list
    signal backClicked()

    objectName: "mapSelectorDropdownMenu"
    color: "#33393d"
    border.color: "#4f4f4f"
    border.width: 1
    clip: true

    MapSelectorBackToolbar {
        id: back
        objectName: "mapSelectorBackToolbar"
        visible: menu.showBack
        width: menu.width
        height: visible ? menu.itemHeight : 0
        text: menu.backText
        textSize: menu.textSize
        onClicked: menu.backClicked()
    }
    MapSelectorItemList {
        id: list
        y: back.height
        width: menu.width
        height: menu.height - back.height
    }
}
