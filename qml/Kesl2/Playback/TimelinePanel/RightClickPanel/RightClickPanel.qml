import QtQuick 2.15
import "../../../Common/RightClickMenu"
import "../../../KorvQuick/KvRightClickMenu"
import "../Controls/EventControl"

// The timeline's right-click menu: "Customize export time frame" and "Highlight events on
// timeline", whose light event list opens beside the menu while the pointer rests on the entry. It
// lays itself over the panel it opens on; the menu keeps inside that panel, the list stands on
// the menu's right (on its left when there is no room), bottom-aligned with it. The menu closes
// when it loses the focus (the list takes none), and the whole thing with it. The list is made the
// first time it opens (it is most of the menu's items, and most timelines never show it), then kept.
Item {
    id: root

    readonly property bool opened: core.shown
    readonly property alias optionMenu: menu
    // null until the list first opens
    readonly property Item eventList: listLoader.item
    // how long the list stays once the pointer left its entry
    property int listCloseDelay: 300

    signal openExportDateTimeSetting()
    signal eventTypeListChanged(var eventTypeList)

    visible: core.shown
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    z: 1000

    function openOn(parentPanel, pos) {
        if (!parentPanel)
            return
        parent = parentPanel
        closeList()
        menu.autoResetWidthHeight()
        var px = pos ? pos.x : 0, py = pos ? pos.y : 0
        menu.x = Math.max(0, Math.min(px, parentPanel.width - menu.width))
        menu.y = Math.max(0, Math.min(py, parentPanel.height - menu.height))
        core.shown = true
        menu.open()
    }
    function close() {
        closeList()
        if (menu.visible)
            menu.close()
        core.shown = false
    }
    function setEventTypeList(list) { core.types = Array.isArray(list) ? list.slice() : ["none"] }
    function openList() {
        listTimer.stop()
        listLoader.active = true
        var list = listLoader.item
        if (list.visible)
            return
        list.setup(core.types)
        var right = menu.x + menu.width
        list.x = right + list.width <= root.width ? right : menu.x - list.width
        list.y = menu.y + menu.height - list.height
        list.visible = true
    }
    function listShown() { return !!listLoader.item && listLoader.item.visible }
    function closeList() {
        listTimer.stop()
        var list = listLoader.item
        if (!list)
            return
        if (list.visible)
            list.showGeneralPage()
        list.visible = false
    }

    QtObject {
        id: core
        property var types: ["none"]
        property bool shown: false
        readonly property int exportOption: 0
        readonly property int eventsOption: 1
    }

    Timer {
        id: listTimer
        objectName: "eventListCloseTimer"
        interval: root.listCloseDelay
        onTriggered: {
            var entry = menu.getListItem(core.eventsOption)
            var list = listLoader.item
            if (!(list && list.containsMouse) && !(entry && entry.containsMouse))
                root.closeList()
        }
    }

    RightClickMenu {
        id: menu
        objectName: "timelineOptionMenu"
        menuModel: [
            OptionElement { text: qsTr("Customize export time frame") },
            OptionElement { text: qsTr("Highlight events on timeline"); hasSubMenu: true }
        ]
        onOpenSubMenu: if (optIndex === core.eventsOption) root.openList()
        onOptionEntered: if (optIndex === core.eventsOption) listTimer.stop(); else if (root.listShown()) listTimer.restart()
        onOptionExited: if (optIndex === core.eventsOption && root.listShown()) listTimer.restart()
        onOptionSelected: {
            if (index !== core.exportOption)
                return
            root.close()
            root.openExportDateTimeSetting()
        }
        onVisibleChanged: if (!visible) root.close()
    }

    Loader {
        id: listLoader
        active: false
        sourceComponent: EventSelectionListWhite {
            objectName: "timelineMenuEventList"
            visible: false
            onContainsMouseChanged: {
                if (containsMouse)
                    listTimer.stop()
                else if (visible)
                    listTimer.restart()
            }
            onClicked: {
                core.types = getEventTypeList()
                root.eventTypeListChanged(core.types.slice())
            }
        }
    }
}
