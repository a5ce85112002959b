import QtQuick 2.15
import "."

// A bar of tabs named by `tabNamelist`; `currentTabIdx` is the chosen one, `previousTabIdx` the one before.
Rectangle {
    id: root

    property var tabNamelist: []
    property int currentTabIdx: 0
    property int previousTabIdx: 0
    property int tabHeight: 30
    property alias reptTab: repeater

    width: 300
    height: 90
    color: _GProperty_.kvTabView.backgroundColor

    Row {
        id: row
        x: _GProperty_.kvTabView.leftMargin
        y: _GProperty_.kvTabView.topMargin
        Repeater {
            id: repeater
            model: root.tabNamelist
            delegate: TabDelegate { hostID: root; tabIndex: index; text: String(modelData) }
        }
    }
}
