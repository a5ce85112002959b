import QtQuick 2.15
import "../../../../js/QryCtrl.js" as QryCtrl

// The cameras of the record the detail panel shows: the ids of its camera value, the one shown
// (previous and next wrap around) and the record's time.
//   vm.setRecord("C_1,C_2,C_3", t); vm.previous()   // C_3
QtObject {
    id: vm

    property var nodeIds: []
    property int index: 0
    property real timestamp: 0
    readonly property int count: nodeIds.length
    readonly property string currentNodeId: count > 0 ? String(nodeIds[index]) : ""
    readonly property string cameraName: {
        if (currentNodeId === "")
            return ""
        var name = QryCtrl.qryCameraName(currentNodeId)
        return name === undefined || name === null || String(name) === "" ? currentNodeId : String(name)
    }

    function setRecord(nodeIdsString, t) {
        var text = nodeIdsString === undefined || nodeIdsString === null ? "" : String(nodeIdsString)
        nodeIds = text.split(",").filter(function (id) { return id !== "" })
        index = 0
        var n = Number(t)
        timestamp = isFinite(n) ? n : 0
    }
    function clear() {
        nodeIds = []
        index = 0
        timestamp = 0
    }
    function next() {
        if (count > 0)
            index = (index + 1) % count
    }
    function previous() {
        if (count > 0)
            index = (index + count - 1) % count
    }
}
