.pragma library
// Alarm rows of the "alarm" fixture kind and the snapshot plug-in's answers for them. An alarm's raw
// XML, in this fixture's own form, lists its cameras as <Cam>node id</Cam>.
//   AlarmFixtures.alarm(1, { statusRole: "Close" })   // "Alarm 1", id A1, timecard T1, 10:00:01

function pad(n) { return (n < 10 ? "0" : "") + n }

function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }

function rawXml(cameras) {
    return "<Alarm>" + cameras.map(function (c) { return "<Cam>" + c + "</Cam>" }).join("") + "</Alarm>"
}

function alarm(i, extra) {
    var r = {
        nameRole: "Alarm " + i, stationRole: "", eventTypeRole: "Motion", sourceRole: "Camera 1",
        timeRole: "2026/01/05 10:00:" + pad(i + 20), statusRole: "New", soundingRole: false,
        alarmIDRole: "A" + i, recordToCameraRole: "C_1", alarmRawXMLRole: rawXml(["C_1"]), timecardIdRole: "T" + i
    }
    for (var k in extra || {})
        r[k] = extra[k]
    return r
}

function list(n, extra) {
    var items = []
    for (var i = 0; i < n; ++i)
        items.push(alarm(i, extra))
    return { kind: "alarm", items: items }
}

// the node ids of a raw XML of this fixture
function parseCameras(xml) {
    var out = []
    var re = /<Cam>([^<]*)<\/Cam>/g
    var m
    while ((m = re.exec(String(xml))) !== null)
        out.push(m[1])
    return out
}

// The alarm-search, snapshot and server fakes answering from the given lists.
function answerFrom(plugins, live, page, snapshots) {
    plugins.alarmSearch.returns = { getLiveModel: live, getResultPageModel: page }
    plugins.snapshotSaver.returns = {
        parseAlarmActionCamId: parseCameras,
        getSnapshotList: function (alarmId, relayPath) { return (snapshots || {})[alarmId] || [] }
    }
    plugins.serverInfo.returns = {
        getTimestamp: function (text) {
            if (text instanceof Date)
                return [text.getTime()]
            return [Date.parse(String(text).replace(/\//g, "-").replace(" ", "T") + "Z")]
        }
    }
}

// a picture the harness can load stands for the plug-in's image://camera_snapshot/<key>
function snapshot(nodeId) { return { nodeId: nodeId, imageUrl: "qrc:/Kesl2/img/icon_cell_nopermission.svg" } }
