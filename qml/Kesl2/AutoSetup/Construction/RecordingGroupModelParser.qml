import QtQuick 2.15
import "../AddDevice/DeviceRows.js" as Rows

// The cameras of every recording group, as the schedule setters take them: one {GrpID, Name}
// pair per node id of each group, groups and node ids in model order.
QtObject {
    function parse(recordingGroupModel) {
        var pairs = []
        var n = Rows.count(recordingGroupModel)
        for (var i = 0; i < n; ++i) {
            var g = Rows.row(recordingGroupModel, i)
            var nodes = g && g.nodeIdListRole ? g.nodeIdListRole : []
            for (var k = 0; k < nodes.length; ++k)
                pairs.push({ "GrpID": g.idRole, "Name": nodes[k] })
        }
        return pairs
    }
    function toLogString(pairs) {
        var s = ""
        for (var i = 0; i < pairs.length; ++i)
            s += "[" + pairs[i].Name + " : " + pairs[i].GrpID + "],"
        return s
    }
}
