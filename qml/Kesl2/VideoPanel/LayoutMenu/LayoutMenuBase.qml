import QtQuick 2.15
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import "../../Common"
import "../../Common/RightClickMenu"
import "../../Common/UserPermission"
import ".."
import "."
import "../../js/QryCtrl.js" as QryCtrl
import "../../js/SrvDateCtrl.js" as SrvDateCtrl

// What every cell menu shares: the cell and layout it is for, the server and the user, the
// point-of-sale machines of a camera, and opening at the pointer inside the main window. The menus
// derived from it decide their entries; the layout panel does what they ask.
RightClickMenu {
    id: root

    property string cellNodeId: ""
    property var cellBase: null
    property bool emptyCell: true
    property bool isEMapCell: false
    // At least one cell of the layout has content.
    property bool enableRemoveAll: false
    // No saved view exists.
    property bool isEmptyView: true
    // The layout is the one shown on a map.
    property bool cellOnMap: false
    property bool hasTalkSupport: false
    property bool fromLocalDB: false
    property var posListOnCell: []
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null

    readonly property bool isKesl2Device: QryCtrl.isKesl2Device(cellNodeId)
    readonly property var userPermission: UserPermission
    readonly property var serverInfoPlugin: typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null
    readonly property bool isRedundantServer: !!serverInfoPlugin && serverInfoPlugin.serverVersion === ServerVersion.redundant
    readonly property bool standalone: typeof framework !== "undefined" && framework !== null && !!framework.isStandalone

    signal closeMenu()
    signal digialZoom()
    signal snapshot()
    signal removeCam()
    signal removeAllCam()
    signal saveAsLayoutTemplate()
    signal saveCurrentView()
    signal replaceCurrentView()
    signal openDisplayInformationMenu(var pos)
    // Asks the panel to close an open sub-menu (a derived menu without sub-menus never emits it).
    signal closeSubMenus()

    // The entries the live and playback menus share; each menu lists them in its own order and
    // decides when they show.
    readonly property MenuOption zoomOpt: MenuOption {
        text: qsTr("Digital zoom"); hintText: Hotkey.digitalZoom; hasCheckBox: true
        action: function () { root.digialZoom() }
    }
    readonly property MenuOption snapshotOpt: MenuOption {
        text: qsTr("Snapshot"); hintText: Hotkey.snapshot
        action: function () { root.snapshot() }
    }
    readonly property MenuOption displayOpt: MenuOption {
        text: qsTr("Display information"); hasSubMenu: true
        hover: function (pos) { root.openDisplayInformationMenu(pos) }
    }
    readonly property MenuOption addLayoutOpt: MenuOption {
        text: qsTr("Add a layout")
        action: function () { root.saveAsLayoutTemplate() }
    }
    readonly property MenuOption addViewOpt: MenuOption {
        text: qsTr("Add a view")
        action: function () { root.saveCurrentView() }
    }
    readonly property MenuOption replaceViewOpt: MenuOption {
        text: qsTr("Replace view")
        action: function () { root.replaceCurrentView() }
    }
    readonly property MenuOption posOpt: MenuOption {
        text: qsTr("Show transaction details"); hasCheckBox: true; toggled: true
        action: function (checked) { if (root.cellBase) root.cellBase.showPOSTransactions = checked }
    }
    readonly property MenuOption removeOpt: MenuOption {
        text: qsTr("Remove"); hintText: qsTr("Delete")
        action: function () { root.removeCam() }
    }
    readonly property MenuOption removeAllOpt: MenuOption {
        text: qsTr("Remove all")
        action: function () { root.removeAllCam() }
    }

    radius: Preferences.settings.style && Preferences.settings.style.common
            && Preferences.settings.style.common.radius !== undefined ? Preferences.settings.style.common.radius : 2

    function baseSetup(cell, emptyLayout, noView) {
        cellBase = cell || null
        if (cell) {
            emptyCell = cell.isEmpty
            isEMapCell = cell.isEmap
            enableRemoveAll = !emptyLayout
        }
        isEmptyView = !!noView
        hasTalkSupport = !!cell && !!cell.hasTalkSupport
    }

    // The point-of-sale machines bound to a camera, in the model's order: {highlights, id, name}.
    function getPosList(camID) {
        var model = typeof kesl2MainPanel !== "undefined" && kesl2MainPanel ? kesl2MainPanel.mdPosInfo : null
        if (!model || typeof model.FindItemValue !== "function")
            return []
        var out = []
        var n = model.rowCount()
        for (var r = 0; r < n; ++r) {
            if (model.FindItemValue(r, "cameraIdRole") !== camID)
                continue
            out.push({ highlights: model.FindItemValue(r, "highlightRole"), id: model.FindItemValue(r, "idRole"),
                       name: model.FindItemValue(r, "nameRole") })
        }
        return out
    }

    // Opens with the corner at a point of the cell, kept inside the main window on the right and
    // at the bottom.
    function showOptMenu(position) {
        if (!cellBase)
            return
        var win = core.window()
        if (!win || !win.contentItem)
            return
        parent = win.contentItem
        autoResetWidthHeight()
        var p = cellBase.mapToItem(win.contentItem, position.x, position.y)
        x = p.x + width > win.width ? win.width - width : p.x
        y = p.y + height > win.height ? win.height - height : p.y
        z = 1000
        open()
    }

    // Digital zoom and snapshot: shown as told, enabled and checked as the cell allows.
    function setPictureEntries(zoomShown, snapshotShown) {
        zoomOpt.show = zoomShown
        zoomOpt.enabled = !!cellBase && cellBase.digitalZoomAvailable
        zoomOpt.checked = !!cellBase && cellBase.digitalZoomLaunched
        snapshotOpt.show = snapshotShown
        snapshotOpt.enabled = !!cellBase && cellBase.snapshotAvailable
    }

    // Whether any entry (separators aside) is shown.
    function anyEntryShown() {
        for (var i = 0; i < menuModel.length; ++i) {
            if (menuModel[i].show && !menuModel[i].isSeparationLine)
                return true
        }
        return false
    }

    // Hides every entry but those given.
    function showOnly(kept) {
        for (var i = 0; i < menuModel.length; ++i) {
            if (kept.indexOf(menuModel[i]) < 0)
                menuModel[i].show = false
        }
    }

    // "Synchronized play ( hh:mm:ss )", the time in the server's zone.
    function playbackSyncText(timestamp) {
        var shown = SrvDateCtrl.getFormattedStr(timestamp, "hh:mm:ss")
        return qsTr("Synchronized play") + " ( " + (shown === undefined ? "" : shown) + " )"
    }

    // The point beside an entry where its sub-menu opens: the menu's right edge, level with the entry.
    function subMenuPosition(index) {
        return Qt.point(x + width, y + getListItemPos(index).y)
    }

    // Entries carry their action (and a sub-menu entry its hover action) as functions.
    function runOption(index, checked) {
        var option = menuModel[index]
        if (option && typeof option.action === "function")
            option.action(checked)
        close()
    }

    onOptionSelected: runOption(index, checked)
    onOptionEntered: {
        closeSubMenus()
        var option = menuModel[optIndex]
        if (option && typeof option.hover === "function")
            option.hover(subMenuPosition(optIndex))
    }
    onVisibleChanged: {
        if (visible)
            return
        posListOnCell = []
        closeMenu()
    }

    QtObject {
        id: core

        function window() {
            if (root.hostWindow && root.hostWindow.contentItem)
                return root.hostWindow
            return root.cellBase ? root.cellBase.Window.window : null
        }
    }
}
