import QtQuick 2.15
import QtQuick.Window 2.15
import com.korvane.tollavine 1.0
import "../../../../../../KorvQuick/KvListGroupView"
import "../../../../../../Common/LazyWindow"
import "../../../../../../Common/Tooltip"
import "../../../../../../Common/Topology/LogicalTree"
import "../../../../../../fonts"
import "../../../../../../js/SrvDateCtrl.js" as SrvDateCtrl
import "../../../../../../js/Logger.js" as Logger
import "../../Liveview/DeviceGroup/LogicalTree" as Tree
import "../.."
import "."

// The point-of-sale search: criteria on top, then the found transactions grouped (by date at
// first) and paged by the point-of-sale plug-in. A click on a transaction plays the camera bound to
// its machine from 3 s before it, a drag plays it in the cell dropped on, a right click offers its
// receipt.
//
//   click on a row at 12:00:05 of machine P (camera C, station B chosen)
//     -> playback(PlaybackActionType.playToFill, ["B/C"], 12:00:02)
FocusScope {
    id: root
    objectName: "posSearchPanel"

    property var posManagerPlugin: typeof POSManagerPlugin !== "undefined" ? POSManagerPlugin : null
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property var mdTransaction: posManagerPlugin ? posManagerPlugin.getPOSTransactionModel() : null
    readonly property var groupModel: core.groupModel
    readonly property int posTransCount: mdTransaction && mdTransaction.count !== undefined ? mdTransaction.count : 0
    property bool hasPOSQryResp: false
    readonly property int playbackPreRoll: 3000
    readonly property int page: core.page
    readonly property string groupRole: core.groupRole
    readonly property bool notFoundShown: core.notFound
    property alias criteria: criteria
    // the receipt window, null until a receipt was first shown
    readonly property alias receiptWindow: receiptWindow.window
    property alias menu: menu
    property alias resultList: list
    property alias groupBar: groupBar

    signal playback(var actionType, var nodeIDs, var timestamp)

    function getPluginType(role) {
        switch (role) {
        case "transactionNoRole": return Tollavine.TransactionField_No
        case "totalRole": return Tollavine.TransactionField_Total
        case "nameRole": return Tollavine.TransactionField_POSName
        default: return Tollavine.TransactionField_Time
        }
    }
    function pageSearchTransaction(page, type, ascending) {
        Logger.info("Page : " + page + ", type: " + type + ", ascending ? " + ascending, "POS search")
        hasPOSQryResp = false
        if (!posManagerPlugin)
            return
        var c = criteria.getCriteria()
        posManagerPlugin.searchTransactions(c.posIDList, [], c.filterList, c.startTS, c.endTS,
                                            _GProperty_.posSrchPanel.maxRecOfPage, page, type, c.relayPath, ascending)
    }
    function resetDefault() {
        core.notFound = false
        criteria.reset()
        core.page = 0
        groupBar.setCurrent(3)
        core.regroup("dateTimeRole")
        criteria.mdPosMachine.clear()
        core.machineMap = ({})
        core.clearResults()
    }
    // The camera node a transaction of this machine plays; "" for a machine not loaded.
    function cameraNodeOf(posId) {
        var m = core.machineMap[String(posId)]
        if (!m)
            return ""
        var relay = criteria.relayPath
        return relay !== "" ? relay + "/" + m.camIdRole : String(m.camIdRole)
    }
    function playRecord(record, actionType) {
        var node = cameraNodeOf(record.idRole)
        if (node === "")
            return false
        var ts = Number(record.timestampRole)
        Logger.info("Play ts:" + ts + ", camNodeID:" + node, "POS search")
        root.playback(actionType, [node], ts - playbackPreRoll)
        return true
    }
    // The receipt window shows this transaction; the menu offers it at pos (in the host item).
    function openMenuFor(record, pos) {
        core.receipt = {
            transNo: record.transactionNoRole, dateTimeStr: record.dateTimeRole, cashier: record.cashierRole,
            total: record.totalRole, payment: record.paymentRole, change: record.changeRole,
            goods: (record.goodsListRole || []).map(function (g) {
                return { name: g.Name, number: g.Number, total: g.Total, highlight: false }
            })
        }
        if (receiptWindow.window)
            receiptWindow.window.setReceipt(core.receipt)
        return menu.openAt(pos)
    }
    function groupTitle(value) {
        var text = value === undefined || value === null ? "" : String(value)
        if (core.groupRole !== "dateTimeRole")
            return text
        var now = core.now()
        var fmt = _GProperty_.sysDateFmt
        if (text === SrvDateCtrl.getFormattedStr(now, fmt))
            return text + " (" + qsTr("Today") + ")"
        if (text === SrvDateCtrl.getFormattedStr(now - 86400000, fmt))
            return text + " (" + qsTr("Yesterday") + ")"
        return text
    }

    onVisibleChanged: {
        if (visible)
            return
        menu.close()
        tip.hide()
        if (core.notFound)
            resetDefault()
    }
    onPosTransCountChanged: core.sortGroups()
    Component.onCompleted: {
        core.regroup("dateTimeRole")
        if (posManagerPlugin)
            posManagerPlugin.retrievePOSMachineList("")
    }

    QtObject {
        id: core
        // the transaction the menu was last opened for
        property var receipt: null
        property var groupModel: null
        property string groupRole: "dateTimeRole"
        property int page: 0
        property bool notFound: false
        property var machineMap: ({})
        // the server's present time, for the titles of today and yesterday
        function now() { return Date.now() }

        function regroup(role) {
            groupRole = role
            if (!root.mdTransaction)
                groupModel = null
            else if (!groupModel)
                groupModel = root.mdTransaction.GetGroupModel(role)
            else
                groupModel.UpdateGroupRole(role)
            sortGroups()
        }
        function sortGroups() {
            var g = groupModel
            if (!g)
                return
            for (var i = 0; i < g.count; ++i) {
                var members = g.FindItemValue(i, "childModelRole")
                if (members)
                    members.SortByRole("timestampRole", false)
            }
        }
        function clearResults() {
            if (root.mdTransaction && typeof root.mdTransaction.RemoveAll === "function")
                root.mdTransaction.RemoveAll()
        }
        function searchAgain(p) {
            page = p
            root.pageSearchTransaction(p, root.getPluginType(groupRole), criteria.srchAscending)
        }
        function groupClicked(role, ascending) {
            if (role !== groupRole) {
                criteria.srchAscending = ascending
                regroup(role)
            } else {
                criteria.srchAscending = !criteria.srchAscending
            }
            list.contentY = list.originY
            if (root.posTransCount > 0)
                searchAgain(0)
        }
    }

    // Groups made or refilled later sort their members too.
    Connections {
        target: core.groupModel
        ignoreUnknownSignals: true
        function onRowCountChanged() { core.sortGroups() }
    }
    Connections {
        target: root.posManagerPlugin
        ignoreUnknownSignals: true
        function onRetrievePOSMachineListResponded(success, machineList) {
            if (!success)
                return
            var rows = []
            var map = {}
            ;(machineList || []).forEach(function (m) {
                var row = { camIdRole: String(m.CamID), idRole: String(m.POSID), nameRole: String(m.Name) }
                rows.push(row)
                map[row.idRole] = row
            })
            criteria.mdPosMachine.refill(rows)
            core.machineMap = map
            criteria.reset()
        }
        function onSearchTransactionResponded(success) {
            if (success)
                core.notFound = root.posTransCount === 0
            root.hasPOSQryResp = true
        }
    }

    POSSearchCriteria {
        id: criteria
        objectName: "posSearchCriteria"
        width: root.width
        boundary: root
        hostWindow: root.hostWindow
        onStationSelected: {
            criteria.mdPosMachine.clear()
            core.machineMap = ({})
            core.clearResults()
            core.notFound = false
            if (root.posManagerPlugin)
                root.posManagerPlugin.retrievePOSMachineList(id)
        }
        onClickPOSSearchButton: {
            core.notFound = false
            core.searchAgain(0)
        }
    }

    Image {
        objectName: "posNotFound"
        visible: core.notFound
        anchors.horizontalCenter: parent.horizontalCenter
        y: criteria.height + 200
        source: "../../../../../../img/btn_global_not_found_2.svg"
    }

    Item {
        id: results
        objectName: "posResults"
        readonly property int sideMargin: 20
        readonly property int timeWidth: 90
        readonly property real shared: Math.max(0, width - timeWidth)
        readonly property real defaults: 140 + 100 + 140
        x: sideMargin
        y: criteria.height + 10
        width: root.width - 2 * sideMargin
        height: pager.y - y - 10

        GroupCtrlBar {
            id: groupBar
            objectName: "posGroupBar"
            currentIndex: 3
            fontFamily: RobotoRegular.name
            groupList: [
                Group { title: qsTr("Transaction No."); displayRole: "transactionNoRole"
                        size: Qt.size(results.shared * 140 / results.defaults, _GProperty_.posSrchPanel.titleHeight) },
                Group { title: qsTr("Total"); displayRole: "totalRole"
                        size: Qt.size(results.shared * 100 / results.defaults, _GProperty_.posSrchPanel.titleHeight) },
                Group { title: qsTr("POS"); displayRole: "nameRole"
                        size: Qt.size(results.shared * 140 / results.defaults, _GProperty_.posSrchPanel.titleHeight) },
                Group { title: qsTr("Time"); displayRole: "dateTimeRole"; ascending: false
                        size: Qt.size(results.timeWidth, _GProperty_.posSrchPanel.titleHeight) }
            ]
            function setCurrent(i) { currentIndex = i }
            onClicked: core.groupClicked(role, ascending)
        }

        ListView {
            id: list
            objectName: "posResultList"
            y: groupBar.height
            width: parent.width
            height: parent.height - y
            clip: true
            model: core.groupModel
            spacing: 10
            onMovementStarted: { tip.hide(); menu.close() }
            delegate: Column {
                id: group
                readonly property int groupIdx: index
                readonly property var members: model.childModelRole
                width: list.width
                Text {
                    id: title
                    objectName: "posGroupTitle_" + group.groupIdx
                    width: parent.width
                    height: _GProperty_.posSrchPanel.titleHeight
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: root.groupTitle(model.nameRole)
                    color: "#ffffff"
                    font.family: RobotoRegular.name
                    font.pixelSize: 14
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        onEntered: tipTimer.showFor(title)
                        onExited: { tipTimer.stop(); tip.hide() }
                    }
                }
                Repeater {
                    model: group.members
                    Rectangle {
                        id: row
                        objectName: "posRow_" + group.groupIdx + "_" + index
                        readonly property var record: ({ idRole: model.idRole, nameRole: model.nameRole,
                                                         transactionNoRole: model.transactionNoRole,
                                                         totalRole: model.totalRole, dateTimeRole: model.dateTimeRole,
                                                         timestampRole: model.timestampRole,
                                                         cashierRole: model.cashierRole, paymentRole: model.paymentRole,
                                                         changeRole: model.changeRole, goodsListRole: model.goodsListRole })
                        width: group.width
                        height: _GProperty_.posSrchPanel.titleHeight
                        color: rowArea.containsMouse ? "#3a3e42" : "transparent"
                        Row {
                            Repeater {
                                model: [row.record.transactionNoRole, row.record.totalRole, row.record.nameRole,
                                        SrvDateCtrl.getFormattedStr(Number(row.record.timestampRole), "hh:mm:ss")]
                                Text {
                                    width: groupBar.groupList[index].size.width
                                    height: row.height
                                    leftPadding: 8
                                    verticalAlignment: Text.AlignVCenter
                                    elide: Text.ElideRight
                                    textFormat: Text.PlainText
                                    text: modelData === undefined || modelData === null ? "" : String(modelData)
                                    color: "#e6e6e6"
                                    font.family: RobotoRegular.name
                                    font.pixelSize: 13
                                }
                            }
                        }
                        MouseArea {
                            id: rowArea
                            anchors.fill: parent
                            hoverEnabled: true
                            acceptedButtons: Qt.LeftButton | Qt.RightButton
                            // a drag of the row is the row's, not the list's flick
                            preventStealing: true
                            property var dragItem: null
                            // a press that became a drag is no click
                            property bool dragged: false
                            property point pressAt: Qt.point(0, 0)
                            onPressed: {
                                dragged = false
                                if (mouse.button === Qt.LeftButton)
                                    pressAt = Qt.point(mouse.x, mouse.y)
                            }
                            onPositionChanged: {
                                if (!pressed || !(pressedButtons & Qt.LeftButton))
                                    return
                                if (!dragItem && !dragged
                                        && (Math.abs(mouse.x - pressAt.x) >= 5 || Math.abs(mouse.y - pressAt.y) >= 5)) {
                                    dragged = true
                                    dragItem = dragControl.start(row.record)
                                }
                                if (dragItem)
                                    dragControl.move(dragItem, rowArea, mouse)
                            }
                            onReleased: {
                                if (!dragItem)
                                    return
                                var item = dragItem
                                dragItem = null
                                dragControl.finish(item, row.record)
                            }
                            onClicked: {
                                if (mouse.button === Qt.RightButton) {
                                    var host = root.hostWindow && root.hostWindow.contentItem ? root.hostWindow.contentItem
                                             : (root.Window.contentItem ? root.Window.contentItem : null)
                                    menu.hostItem = host
                                    root.openMenuFor(row.record, host ? rowArea.mapToItem(host, mouse.x, mouse.y)
                                                                      : Qt.point(mouse.x, mouse.y))
                                    return
                                }
                                if (!dragged)
                                    root.playRecord(row.record, PlaybackActionType.playToFill)
                            }
                            // A double click plays once: with this handler its second click is no click.
                            onDoubleClicked: mouse.accepted = true
                        }
                    }
                }
            }
        }
    }

    Item {
        id: pager
        objectName: "posPager"
        readonly property bool shown: root.posTransCount > 0
                                      && (root.posManagerPlugin && (root.posManagerPlugin.hasPrevPage
                                                                    || root.posManagerPlugin.hasNextPage))
        visible: shown
        y: root.height - height
        width: root.width
        height: shown ? _GProperty_.posSrchPanel.pageBtnHeight : 0
        Repeater {
            model: [{ name: "posPrevPage", step: -1, img: "../../../../../../img/common/previous.svg" },
                    { name: "posNextPage", step: 1, img: "../../../../../../img/common/next.svg" }]
            Rectangle {
                objectName: modelData.name
                readonly property bool enabledNow: !!root.posManagerPlugin
                                                   && (modelData.step < 0 ? root.posManagerPlugin.hasPrevPage
                                                                          : root.posManagerPlugin.hasNextPage)
                enabled: enabledNow
                x: index * width
                width: root.width / 2
                height: pager.height
                color: pageArea.pressed ? Qt.darker(_GProperty_.posSrchPanel.pageBtnColor, 1.2)
                                        : _GProperty_.posSrchPanel.pageBtnColor
                opacity: enabled ? 1 : 0.3
                Image {
                    anchors.centerIn: parent
                    source: modelData.img
                }
                MouseArea {
                    id: pageArea
                    anchors.fill: parent
                    onClicked: if (parent.enabledNow) core.searchAgain(Math.max(0, core.page + modelData.step))
                }
            }
        }
    }

    Tooltip {
        id: tip
        objectName: "posGroupTip"
        visible: false
        z: 100
    }
    Timer {
        id: tipTimer
        property var target: null
        interval: _GProperty_.tipDelayDisplayTime
        function showFor(item) {
            target = item
            restart()
        }
        onTriggered: {
            if (!target)
                return
            var p = target.mapToItem(root, 0, target.height)
            tip.text = target.text
            tip.x = p.x
            tip.y = p.y
            tip.show()
        }
    }

    // The drag of a transaction onto the video panel: the picture follows the pointer over the
    // window; a drop the layout panel takes plays the transaction in the cell under it.
    QtObject {
        id: dragControl
        function host() { return root.Window.contentItem ? root.Window.contentItem : root }
        function start(record) {
            var item = dragComponent.createObject(host(), { name: String(record.nameRole), dragNum: 1, z: 1000,
                                                            objectName: "posDragItem" })
            if (item)
                item.Drag.active = true
            return item
        }
        function move(item, area, mouse) {
            var p = area.mapToItem(item.parent, mouse.x, mouse.y)
            item.x = Math.round(p.x - item.width / 2)
            item.y = Math.round(p.y - item.height / 2)
            var target = item.Drag.target
            item.add = !!target
        }
        function finish(item, record) {
            var action = item.Drag.drop()
            if (action !== Qt.IgnoreAction)
                root.playRecord(record, PlaybackActionType.playToReplace)
            item.destroy()
        }
    }
    Component {
        id: dragComponent
        Tree.DragDeviceTarget {
            imgSrc: "../../../../../../img/icon_global_POS.svg"
            Drag.keys: [LogicalTreeDragAndDrop.key]
            Drag.supportedActions: Qt.CopyAction
            Drag.proposedAction: Qt.CopyAction
            Drag.hotSpot.x: width / 2
            Drag.hotSpot.y: height / 2
        }
    }

    POSSearchMenu {
        id: menu
        hostItem: null
    }
    LazyWindow {
        id: receiptWindow
        ReceiptDetialWindow { hostWindow: root.hostWindow }
    }
    Connections {
        target: menu
        function onReceiptDetailsClicked() {
            var w = receiptWindow.make()
            if (core.receipt)
                w.setReceipt(core.receipt)
            w.open()
        }
    }
}
