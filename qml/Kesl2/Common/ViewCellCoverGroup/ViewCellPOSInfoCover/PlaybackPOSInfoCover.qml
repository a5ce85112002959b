import QtQuick 2.15
import "../../../js/Map.js" as OrderedMap
import "."

// The receipts of a cell in playback: the machines bound to the camera are asked for once per
// camera; every change of the playing time asks each of them for its transaction at that time, and
// an answer within one second of the time still playing is shown.
//
// The machine list belongs to the camera: it is emptied when the cell's camera changes and holds a
// machine once, so no query for the old camera's machines goes on after a switch.
POSInfoCoverBase {
    id: root

    property var viewCellPlaytime: 0
    property var posManagerPlugin: typeof POSManagerPlugin !== "undefined" ? POSManagerPlugin : null
    readonly property int maxAnswerAge: 1000
    readonly property var machineIds: core.machineIds

    function _askMachines() {
        core.asked = true
        core.machines = new OrderedMap.Map()
        core.machineIds = []
        if (nodeID !== "" && posManagerPlugin)
            posManagerPlugin.retrievePosIDList(nodeID)
    }

    onNodeIDChanged: _askMachines()
    // A camera given at creation is asked about too.
    Component.onCompleted: if (!core.asked) _askMachines()
    onViewCellPlaytimeChanged: {
        if (!posManagerPlugin)
            return
        var keys = core.machines.keys()
        for (var i = 0; i < keys.length; ++i)
            posManagerPlugin.queryTransaction(keys[i], viewCellPlaytime, core.machines.value(keys[i]))
    }

    QtObject {
        id: core
        property var machines: new OrderedMap.Map()
        property var machineIds: []
        property bool asked: false
    }

    Connections {
        target: typeof uifEnv !== "undefined" ? root.posManagerPlugin : null
        ignoreUnknownSignals: true
        function onRetrievePosIDListResponded(retNodeID, posIDList) {
            if (root.nodeID === "" || String(retNodeID) !== root.nodeID || !posIDList)
                return
            for (var i = 0; i < posIDList.length; ++i) {
                var rec = posIDList[i] || {}
                if (rec.POSID === undefined || core.machines.contains(String(rec.POSID)))
                    continue
                core.machines.insert(String(rec.POSID), rec.RelayPath === undefined ? "" : String(rec.RelayPath))
            }
            core.machineIds = core.machines.keys()
        }
        function onQueryTransactionResponded(posID, m_timestamp, dateTime, transNO, cashier, goodsList, total, payment, change) {
            if (!root.visible || !core.machines.contains(String(posID)))
                return
            if (Math.abs(Number(m_timestamp) - Number(root.viewCellPlaytime)) > root.maxAnswerAge)
                return
            root.show(dateTime, transNO, cashier, goodsList, total, false, payment, change)
        }
    }
}
