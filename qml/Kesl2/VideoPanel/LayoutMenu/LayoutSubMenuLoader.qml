import QtQuick 2.15
import QtQuick.Window 2.15
import "."

// Loads the one sub-menu beside the cell menu (streams, display information or data) and repeats
// what it asks for. A sub-menu that would leave the window on the right opens on the left of the
// cell menu instead.
Loader {
    id: root

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property int layoutMenuWidth: 0
    property int resolutionIdx: -1
    property var resolutionModel: []
    property var optionList: []
    property bool enableAutoStreamSize: false
    property bool applyToAllCells: false

    signal clicked()
    signal setResolution(int index)
    signal auto()
    signal cameraInformationItemClicked(bool checked)
    signal cameraNameItemClicked(bool checked)
    signal showDataItemClicked(bool checked)
    signal showDisplayInformationItemClicked(bool checked)
    signal showDisplayInformationToAllItemClicked(bool checked)
    signal openEditDisplayInformationPanel()

    active: false

    function openResolutionMenu(pos, cell) {
        load("ResolutionMenu.qml")
        item.resolutionModel = Qt.binding(function () { return root.resolutionModel })
        item.selectedIdx = Qt.binding(function () { return root.resolutionIdx })
        item.optionList = Qt.binding(function () { return root.optionList })
        item.enableAutoStreamSize = Qt.binding(function () { return root.enableAutoStreamSize })
        item.cellBase = cell
        core.place(pos)
    }

    function openDisplayInformationMenu(pos, cell, showAllCamInfo) {
        load("DisplayInformationMenu.qml")
        item.setup(cell, cell ? cell.cameraInfoVisible : false, showAllCamInfo)
        core.place(pos)
    }

    function openDataBrennixOptions(pos, cell) {
        load("DataBrennixOptions.qml")
        item.setup(cell, cell ? cell.showExternalData : false)
        core.place(pos)
    }

    function close() {
        source = ""
        active = false
    }

    function load(file) {
        close()
        source = file
        active = true
    }

    QtObject {
        id: core

        function window() {
            if (root.hostWindow && root.hostWindow.contentItem)
                return root.hostWindow
            return root.Window.window
        }

        function place(pos) {
            var menu = root.item
            var win = window()
            if (!menu || !win || !win.contentItem)
                return
            menu.parent = win.contentItem
            menu.z = 1001
            menu.y = pos.y
            menu.x = pos.x + menu.width > win.width ? pos.x - root.layoutMenuWidth - menu.width : pos.x
            menu.visible = true
            if (typeof menu.layoutNow === "function")
                menu.layoutNow()
        }
    }

    Connections {
        target: root.item
        ignoreUnknownSignals: true
        function onClicked() { root.clicked() }
        function onSetResolution(index) { root.setResolution(index) }
        function onAuto() { root.auto() }
        function onShowDataItemClicked(checked) { root.showDataItemClicked(checked) }
        function onShowDisplayInformationItemClicked(checked) { root.showDisplayInformationItemClicked(checked) }
        function onShowDisplayInformationToAllItemClicked(checked) { root.showDisplayInformationToAllItemClicked(checked) }
        function onOpenEditDisplayInformationPanel() { root.openEditDisplayInformationPanel() }
    }
}
