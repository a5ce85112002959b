import QtQuick 2.15
import com.korvane.tollavine 1.0
import "../../../../../../Common/ComboBox"
import "../../../../../../Common/DateTimeRangeFilter"
import "../../../../../../Common/Button"
import "../../../../../../fonts"
import "../../../../../../js/TreeViewCtrl.js" as TreeViewCtrl
import "../../../../../../js/DeviceQueryTypes.js" as T
import "."

// What a point-of-sale search asks for, top to bottom: the station whose machines are searched
// (the server itself, id "", or a connected station), the time range, the machines, the text rules
// and the search button. The button stores the choice (getCriteria()) and reports
// clickPOSSearchButton(); choosing a station reports stationSelected(id).
Item {
    id: root

    property bool srchAscending: false
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property var boundary: parent
    property var mdStdTopology: typeof TopologyMgtPlugin !== "undefined" && TopologyMgtPlugin
                                ? TopologyMgtPlugin.getFailoverTopologyModelWithoutRedundantServer(root) : null
    property alias mdPosMachine: machines
    property alias stationBox: stationBox
    property alias timeFilter: timeFilter
    property alias machineBox: machineBox
    property alias highlightSetting: highlightSetting
    property alias searchButton: searchButton
    readonly property bool searchEnabled: machines.count > 0 && machineBox.selectedIds.length > 0 && timeFilter.isValid
    readonly property string relayPath: core.stationId

    signal clickPOSSearchButton()
    signal stationSelected(string id)

    implicitHeight: column.y + column.height

    function getCriteria() {
        return { posIDList: core.posIDList, filterList: core.filterList, startTS: core.startTS, endTS: core.endTS,
                 relayPath: core.stationId }
    }
    function reset() {
        machineBox.selectAllItem()
        highlightSetting.importData([])
        srchAscending = false
        core.noMachineWarning = false
    }
    // The stations the list offers when opened: the connected stations of the topology, the
    // server (id "") among them, depth first as the topology orders them.
    function connectedStations() {
        var rows = []
        core.walk(mdStdTopology, function (rec) {
            if (rec && rec.nodeTypeRole === T.TopologyNodeType.station && rec.connectedRole === true)
                rows.push({ idRole: String(rec.nodeIDRole), nameRole: String(rec.nameRole) })
        })
        return rows
    }
    function _rootName() {
        var name = null
        core.walk(mdStdTopology, function (rec) {
            if (name === null)
                name = rec && rec.nameRole !== undefined ? String(rec.nameRole) : ""
        })
        return name === null ? "" : name
    }

    Component.onCompleted: {
        stations.refill([{ idRole: "", nameRole: _rootName() }])
        stationBox.dropList.setSelectIDList([""])
        reset()
    }

    QtObject {
        id: core
        property string stationId: ""
        property var posIDList: []
        property var filterList: []
        property var startTS: 0
        property var endTS: 0
        property bool noMachineWarning: false

        // Each node's record, depth first: the plug-in's list models keep a row's children in its
        // child model, a tree view under its index.
        function walk(model, visit) {
            if (!model)
                return
            if (typeof model.FindItemValue === "function" && model.count !== undefined) {
                for (var i = 0; i < model.count; ++i) {
                    visit(model.FindItemValue(i, "dataRole"))
                    var child = model.FindItemValue(i, "childModelRole")
                    if (child && typeof child === "object")
                        walk(child, visit)
                }
                return
            }
            if (typeof model.rowCount === "function")
                TreeViewCtrl.traversalAll(model, null, function (index) {
                    visit(model.data(index, T.TopologyTreeRoles.dataRole))
                })
        }
    }

    IdNameListModel { id: stations }
    IdNameListModel { id: machines }

    Column {
        id: column
        x: 20
        y: 10
        width: root.width - 40
        spacing: 10

        ComboBox {
            id: stationBox
            objectName: "posStationBox"
            width: 190
            host: root.boundary
            dropList.model: stations
            onOpenedChanged: {
                if (!opened)
                    return
                stations.refill(root.connectedStations())
                dropList.setSelectIDList([core.stationId])
                _prepareOpen()
            }
            Connections {
                target: stationBox.dropList
                function onItemClicked(isSelected, id, index, pos, btnType) {
                    if (btnType !== Qt.LeftButton)
                        return
                    core.stationId = String(id)
                    stationBox.opened = false
                    root.stationSelected(core.stationId)
                }
            }
        }
        SearchDateTimeFilter {
            id: timeFilter
            objectName: "posTimeFilter"
            width: Math.min(parent.width, 400)
            height: 30
            hostWindow: root.hostWindow
        }
        Row {
            spacing: 10
            height: machineBox.height
            ComboBoxMultiSelection {
                id: machineBox
                objectName: "posMachineBox"
                width: 190
                host: root.boundary
                boundary: root.boundary
                selectAllStr: qsTr("All POS")
                dropList.model: machines
                onOpenedChanged: {
                    if (opened)
                        core.noMachineWarning = false
                    else if (selectedIds.length === 0)
                        core.noMachineWarning = true
                }
                onSelectedIdsChanged: if (selectedIds.length > 0) core.noMachineWarning = false
            }
            Text {
                objectName: "posNoMachineWarning"
                anchors.verticalCenter: parent.verticalCenter
                visible: core.noMachineWarning
                text: qsTr("Select at least one POS")
                color: "#f5a623"
                font.family: RobotoRegular.name
                font.pixelSize: 12
            }
        }
        POSHighlightSetting {
            id: highlightSetting
            objectName: "posHighlightSetting"
            ruleOptions: [{ id: "All", name: qsTr("All") }, { id: "ItemName", name: qsTr("Item name") },
                          { id: "Total", name: qsTr("Total") }, { id: "TransNO", name: qsTr("Transaction No.") }]
            ruleOptionWidth: 190
            tagBoxWidth: Math.max(100, column.width - 190 - 50)
            host: root.boundary
            availableHeight: Math.max(40, root.boundary ? root.boundary.height / 3 : 200)
            onBgClicked: {
                stationBox.opened = false
                machineBox.opened = false
            }
        }
        IconTextButton {
            id: searchButton
            objectName: "posSearchBtn"
            width: 36
            height: 36
            radius: 18
            enabled: root.searchEnabled
            opacity: enabled ? 1 : 0.4
            buttonColor: "#3498db"
            iconSource: "../../../../../../img/icon_global_search_white.svg"
            tooltip.text: qsTr("Search")
            onClicked: {
                core.posIDList = machineBox.selectedIds.slice()
                core.filterList = highlightSetting.getSettings()
                var range = timeFilter.getTimestampRange()
                core.startTS = range[0]
                core.endTS = range[1]
                root.clickPOSSearchButton()
            }
        }
    }
}
