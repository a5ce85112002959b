import QtQuick 2.15
import "../../../../../../Common"
import "../../../../../../Common/Image"
import "../../../../../../Common/InputBox"
import "../../../../../../Common/LazyWindow"
import "../../../../../../Common/MessageBox"
import "../../../../../../Common/UserPermission"
import "../../../../../../KorvQuick/KvButton/KvIconTextButton"
import "../../../../../../fonts"
import "."

// The "View" section of the live side panel: the saved views by name. The user filters them,
// applies one by double click or by dragging it onto the video panel, clicks one (which also adds
// it to a tour being edited), adds the current layout as a view, renames one (F2) and deletes one
// (Delete, after a question). The side panel feeds the filtered model and the button states and
// carries the requests out:
//
//     ViewManagementPanel { mdFilteredView: views; saveBtnOnListVisible: true
//                           onViewItemApplied: tab.applyView(viewId) }
FocusScope {
    id: root

    property var mdFilteredView: null
    property bool saveBtnEnabled: false
    property bool saveBtnVisible: false
    property bool saveBtnOnListVisible: false
    property bool viewListVisible: true
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property var serverInfoPlugin: typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null
    property var userPermission: UserPermission
    readonly property alias selectedViewID: list.selectedViewID
    readonly property alias list: list
    readonly property alias filterBox: filterBox
    // the question asked before deleting, null until first asked
    readonly property alias deleteQuestion: confirm.window
    readonly property bool redundantServer: !!serverInfoPlugin && serverInfoPlugin.serverVersion === ServerVersion.redundant
    readonly property bool mayEdit: !redundantServer && !!userPermission && userPermission.hasViewSettings

    signal saveCurrentViewClicked()
    signal viewClicked(string viewId)
    signal viewItemApplied(string viewId)
    signal filterTextChanged(string text)
    signal renameView(string viewID, string name)
    signal removeView(string viewID)
    signal dragNDropSetup(var position, var name, var number, var iconSource)
    signal dragNDropDragging(var position, var hostID)
    signal dragNDropDropping(var deferAction)

    function resetDefault() {
        filterBox.text = ""
        selectViewItem("")
        tip.hide()
    }
    function viewAdded(viewID) {
        var d = core.delegateOf(String(viewID))
        if (d)
            d.playAddedAnimation()
    }
    function selectViewItem(viewID) {
        list.selectedViewID = viewID === undefined || viewID === null ? "" : String(viewID)
        list.currentIndex = core.rowOf(list.selectedViewID)
    }
    function handleRenameFailed(errorCode) {
        var d = list.currentItem
        if (!d)
            return
        d.openRenameBox(d.renameText !== "" ? d.renameText : d.viewName)
        core.showWarning(d, errorCode)
    }

    onVisibleChanged: if (!visible) resetDefault()

    Keys.onPressed: {
        if (event.key === Qt.Key_F2) {
            event.accepted = true
            core.rename()
        } else if (event.key === Qt.Key_Delete) {
            event.accepted = true
            if (root.mayEdit)
                core.askRemove()
        }
    }

    // ---- no views yet: the large add button and its hint

    KvIconTextButton {
        id: bigAdd
        objectName: "viewAddButton"
        width: 46
        height: 46
        extraWidth: 0
        extraHeight: 0
        radius: 23
        y: 60
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.saveBtnVisible
        enabled: root.saveBtnEnabled
        buttonColor: "transparent"
        borderWidth: 1
        borderColor: enabled ? "#999999" : "#4d999999"
        pressedColor: "#33000000"
        hoveredColor: "#1affffff"
        iconSource: "../../../../../../img/btn_add_white.svg"
        tooltip.text: qsTr("Add a view")
        onClicked: root.saveCurrentViewClicked()
    }
    Text {
        objectName: "viewAddHint"
        anchors.top: bigAdd.bottom
        anchors.topMargin: 15
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.saveBtnVisible
        text: qsTr("Add as a new view")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }

    // ---- the views

    FilterInputBox {
        id: filterBox
        objectName: "viewFilter"
        x: 30
        y: 45
        width: Math.min(300, root.width - 60)
        height: 36
        hintText: qsTr("Search views")
        visible: root.viewListVisible
        onTextChanged: root.filterTextChanged(text)
    }
    KvIconTextButton {
        objectName: "viewAddSmallButton"
        width: 42
        height: 24
        extraWidth: 0
        extraHeight: 0
        x: filterBox.x + filterBox.width - width
        y: filterBox.y - height - 10
        visible: root.saveBtnOnListVisible
        enabled: root.saveBtnEnabled
        buttonColor: "transparent"
        borderWidth: 1
        borderColor: enabled ? "#b3ffffff" : "#4d999999"
        pressedColor: "#33000000"
        hoveredColor: "#1affffff"
        iconSource: "../../../../../../img/icon_global_add_white.svg"
        tooltip.text: qsTr("Add as a new view")
        onClicked: root.saveCurrentViewClicked()
    }

    ListView {
        id: list
        objectName: "viewList"

        property string selectedViewID: ""

        x: 30
        y: filterBox.y + filterBox.height + 10
        width: Math.max(0, root.width - 30)
        height: Math.max(0, root.height - y - 30)
        visible: root.viewListVisible
        clip: true
        focus: true
        model: root.mdFilteredView
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        onMovementStarted: {
            tip.hide()
            list.forceActiveFocus()
        }
        onSelectedViewIDChanged: core.hideWarning()

        delegate: ViewItemDelegate {
            id: row
            width: Math.max(0, list.width - 30)
            selectedViewID: list.selectedViewID
            filtering: filterBox.text !== ""
            onClicked: {
                tip.hide()
                root.viewClicked(viewId)
                root.selectViewItem(viewId)
                menuLoader.active = false
            }
            onRightClicked: {
                if (root.redundantServer)
                    return
                tip.hide()
                root.selectViewItem(viewId)
                if (root.mayEdit)
                    core.openMenu(row, mouseX, mouseY)
            }
            onDbClicked: root.viewItemApplied(viewId)
            onEntered: core.hoverOn(row, position)
            onExited: core.hoverOff()
            onMousePositionChanged: {
                if (core.dragging) {
                    root.dragNDropDragging(row.mapToItem(root, mouse.x, mouse.y), root)
                    return
                }
                core.hoverOn(row, Qt.point(mouse.x, mouse.y))
            }
            onPressed: {
                core.hoverOff()
                list.forceActiveFocus()
                list.interactive = false
                core.dragging = true
                var p = row.mapToItem(root, mouse.x, mouse.y)
                root.dragNDropSetup(p, viewName, 1, "qrc:/Kesl2/img/icon_global_view.svg")
                root.dragNDropDragging(p, root)
            }
            onReleased: {
                core.dragging = false
                list.interactive = true
                var id = viewId
                root.dragNDropDropping(function () { root.viewItemApplied(id) })
            }
            onRenameView: root.renameView(viewId, name)
            onTextChanged: core.hideWarning()
        }

        // a click on the list's empty part or its bar gives it the focus
        MouseArea {
            anchors.fill: parent
            z: -1
            onPressed: {
                list.forceActiveFocus()
                mouse.accepted = false
            }
        }
    }

    ImageNotFound {
        objectName: "viewNotFound"
        parent: root
        anchors.horizontalCenter: undefined
        x: filterBox.x + (filterBox.width - width) / 2
        y: filterBox.y + filterBox.height + 20
        show: root.viewListVisible && !root.saveBtnVisible && list.count === 0
    }

    ViewTooltip {
        id: tip
        objectName: "viewTooltip"
    }
    Timer {
        id: hoverTimer
        interval: 1000
        property var row: null
        property point at: Qt.point(0, 0)
        onTriggered: {
            if (!row)
                return
            tip.text = row.viewName
            tip.showAt(at.x, at.y)
        }
    }

    Loader {
        id: menuLoader
        objectName: "viewMenuLoader"
        active: false
        z: 1000
        sourceComponent: ViewManagementRightClickMenu {
            onRenameClicked: core.rename()
            onDeleteClicked: core.askRemove()
            onClosed: Qt.callLater(function () { menuLoader.active = false })
        }
    }

    LazyWindow {
        id: confirm
        MessageBox {
            objectName: "viewDeleteConfirm"
            hostWindow: root.hostWindow
            messageTxtInfo.text: qsTr("Delete selected views?")
            actionBtnInfo.text: qsTr("Delete")
            cancelBtnInfo.text: qsTr("Cancel")
            property string viewID: ""
            onBtnActionClicked: if (viewID !== "") root.removeView(viewID)
        }
    }

    Component {
        id: warningComponent
        ViewListWarning {}
    }

    QtObject {
        id: core

        property bool dragging: false
        property var warning: null

        function rowOf(id) {
            var m = root.mdFilteredView
            if (id === "" || !m)
                return -1
            if (typeof m.FindItemRow === "function")
                return m.FindItemRow(id)
            return -1
        }
        function delegateOf(id) {
            var items = list.contentItem.children
            for (var i = 0; i < items.length; ++i)
                if (items[i].viewId === id)
                    return items[i]
            return null
        }
        function rename() {
            if (!root.mayEdit || list.selectedViewID === "")
                return
            var d = list.currentItem
            if (d && d.viewId === list.selectedViewID)
                d.openRenameBox()
        }
        function askRemove() {
            if (list.selectedViewID === "")
                return
            confirm.make().viewID = list.selectedViewID
            confirm.open()
        }
        function openMenu(row, mx, my) {
            menuLoader.active = true
            var m = menuLoader.item
            var p = row.mapToItem(root, mx, my)
            m.x = Math.max(0, Math.min(p.x, root.width - m.width))
            m.y = Math.max(0, Math.min(p.y, root.height - m.height))
            m.open()
        }
        // The tip waits for the pointer to rest on one row; moves inside the row only move the spot.
        function hoverOn(row, pos) {
            if (hoverTimer.row === row) {
                if (!tip.visible)
                    hoverTimer.at = row.mapToItem(root, pos.x, pos.y)
                return
            }
            tip.hide()
            hoverTimer.row = row
            hoverTimer.at = row.mapToItem(root, pos.x, pos.y)
            hoverTimer.restart()
        }
        function hoverOff() {
            hoverTimer.stop()
            hoverTimer.row = null
            tip.hide()
        }
        function showWarning(row, errorCode) {
            hideWarning()
            var p = row.mapToItem(root, row.width, row.height / 2)
            warning = warningComponent.createObject(root, { errorCode: errorCode, arrowX: Math.round(p.x),
                                                            arrowY: Math.round(p.y) })
            if (warning)
                warning.show()
        }
        function hideWarning() {
            if (warning)
                warning.hide()
            warning = null
        }
    }
}
