import QtQuick 2.15
import "../../../../Common/Button"
import "../../../../KorvQuick/js/Util.js" as KvUtil
import "../PopupAbove.js" as PopupAbove
import "."

// The event filter button of the timeline's row: checking it opens the dark event list above it
// (made on the window's root item, its bottom-right corner at the button's top right), unchecking
// closes it. The list closes when it loses the focus, and a while after the pointer left it.
// Each click in the list stores its new list and says eventTypeListChanged.
Item {
    id: root

    property var hostWindow: null
    // how long the list stays open once the pointer is off it
    property int autoCloseDelay: 6000
    readonly property var popup: core.popup
    readonly property bool opened: core.popup !== null

    signal eventTypeListChanged(var eventTypeList)

    implicitWidth: 30
    implicitHeight: 30

    function getEventTypeList() { return core.types.slice() }
    function setEventTypeList(list) {
        core.types = Array.isArray(list) ? list.slice() : ["none"]
        if (core.popup)
            core.popup.setup(core.types)
    }
    function open() {
        if (core.popup)
            return
        var p = PopupAbove.open(popupComponent, root, KvUtil.findRoot(root), 0)
        if (!p)
            return
        p.setup(core.types)
        core.popup = p
        p.forceActiveFocus()
        closeTimer.restart()
        button.checked = true
    }
    function close() {
        closeTimer.stop()
        var p = core.popup
        core.popup = null
        if (p) {
            p.visible = false
            p.destroy()
        }
        // a click on the button (the press took the focus from the list) unchecks it by itself
        if (!button.pressed)
            button.checked = false
    }

    QtObject {
        id: core
        property var types: ["none"].concat(EventType.allEvent())
        property var popup: null
    }

    Timer {
        id: closeTimer
        objectName: "eventPopupCloseTimer"
        interval: root.autoCloseDelay
        onTriggered: if (core.popup && !core.popup.containsMouse) root.close()
    }
    Connections {
        target: core.popup
        function onContainsMouseChanged() {
            if (core.popup.containsMouse)
                closeTimer.stop()
            else
                closeTimer.restart()
        }
        function onActiveFocusChanged() {
            if (core.popup && !core.popup.activeFocus)
                root.close()
        }
        function onClicked() {
            core.types = core.popup.getEventTypeList()
            root.eventTypeListChanged(core.types.slice())
        }
    }

    Component {
        id: popupComponent
        EventSelectionList {
            objectName: "eventFilterPopup"
            z: 1000
            focus: true
            appearance: EventListAppearance {}
        }
    }

    IconTextButton {
        id: button
        objectName: "eventFilterButton"
        anchors.fill: parent
        extraWidth: 0
        extraHeight: 0
        checkable: true
        buttonColor: checked ? "#101010" : "transparent"
        disabledColor: "transparent"
        activeFocusOnPress: false
        iconSource: "../../../../img/btn_timeline_event_filter.svg"
        iconSourceSize: Qt.size(24, 24)
        opacity: enabled ? 1 : disabledOpacity
        tooltip.text: qsTr("Highlight events on timeline")
        tooltip.host: root.hostWindow && root.hostWindow.contentItem ? root.hostWindow.contentItem : null
        onCheckedChanged: {
            if (checked)
                root.open()
            else if (core.popup)
                root.close()
        }
    }

    Component.onDestruction: if (core.popup) core.popup.destroy()
}
