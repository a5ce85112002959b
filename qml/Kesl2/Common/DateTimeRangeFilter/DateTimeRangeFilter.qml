import QtQuick 2.15
import QtQuick.Window 2.15
import "../Button"
import "../Tooltip"
import "."

// A search's time filter: a button that reads buttonText ("Last 24 hours") until the user picks a
// span in the pop-up panel, then shows the span with a clear button. The panel lives in the host
// window's content (over everything at z 100); a span that ends before it starts is reported by a
// warning tip beside the button when the panel closes.
Item {
    id: root

    readonly property bool hasSelectionRange: button.contentState === "showDateTimeRange" && !panel.visible
    readonly property var dateTimeRange: panel.currentDateTime
    readonly property bool isSettingPanelClosed: !panel.visible
    property var hostWindow: (typeof keslWin !== "undefined") ? keslWin : null
    property string buttonText: qsTr("Last 24 hours")
    property double millisecondForwardStartTime: 86400000
    property alias tipDateTimeWarning: warningTip
    property alias isValid: panel.isValid
    property alias qryRecInfo: panel.qryRecInfo
    property alias settingPanel: panel
    property alias filterButton: button

    signal clearFilter()

    width: button.width
    height: button.height

    function reset() {
        button.contentState = ""
        button.checked = false
        panel.initToCurrentTime(millisecondForwardStartTime)
        warningTip.hide()
    }
    function openPanel() {
        core.rememberedState = button.contentState
        if (button.contentState !== "showDateTimeRange")
            panel.initToCurrentTime(millisecondForwardStartTime)
        button.contentState = "checked"
        button.checked = true
        panel.open()
    }
    function closePanel() { panel.close() }

    QtObject {
        id: core
        property string rememberedState: ""
        readonly property Item hostContent: root.hostWindow && root.hostWindow.contentItem ? root.hostWindow.contentItem : null
        readonly property Item ownContent: root.Window.window ? root.Window.window.contentItem : null

        // Under the button, moved left and up as far as needed to stay inside the host window.
        function placePanel() {
            var target = panel.parent
            var p = button.mapToItem(target, 0, button.height + 2)
            panel.x = Math.max(0, Math.min(p.x, target.width - panel.width))
            panel.y = Math.max(0, Math.min(p.y, target.height - panel.height))
        }
        // The arrow follows the button's right edge: the button widens once it shows the range.
        function showWarning() {
            warningTip.text = panel.warningMsg
            warningTip.arrowX = Qt.binding(function () {
                return button.mapToItem(warningTip.parent, button.width + 5, 0).x
            })
            warningTip.arrowY = Qt.binding(function () {
                return button.mapToItem(warningTip.parent, 0, button.height / 2).y
            })
            warningTip.show()
        }
    }

    CalendarTimeOptionalButton {
        id: button
        objectName: "rangeFilterButton"
        displayText: root.buttonText
        currentDateTime: panel.currentDateTime
        onClicked: {
            if (panel.visible)
                root.closePanel()
            else
                root.openPanel()
            checked = panel.visible
        }
        onRemoveBtnClicked: {
            root.reset()
            root.clearFilter()
        }
    }

    SearchDateTimeSetting {
        id: panel
        objectName: "searchDateTimeSetting"
        parent: core.hostContent ? core.hostContent : root
        z: 100
        hostWindow: root.hostWindow
        onVisibleChanged: {
            if (!visible)
                return
            warningTip.hide()
            core.placePanel()
        }
        onPanelClosed: {
            button.contentState = dirty ? "showDateTimeRange" : core.rememberedState
            button.checked = false
            if (!isValid)
                core.showWarning()
            if (!dirty)
                root.clearFilter()
        }
    }

    LightWarningTip {
        id: warningTip
        objectName: "dateTimeWarningTip"
        parent: core.ownContent ? core.ownContent : root
        z: 101
    }
}
