import QtQuick 2.15

// What a camera cell's information bars say: the entries of the keys a bar shows ("status",
// "camName", "cameraTime", "serverTime", "codec", "resolution", "throughput"), in their order.
// While the camera is not connected only its name is shown. Times are in the server's zone, the
// camera's own time is its clock's wall time.
QtObject {
    id: root

    property var serverInfoPlugin: typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null
    property string camName: ""
    property string resolution: ""
    property string codec: ""
    property string throughput: ""
    // Given instead of throughput, the throughput entry is formatted only when a key asks for it:
    // the rates change with every stream fact, and most cells show no throughput.
    property real frameRate: NaN
    property real bitRate: 0
    property real streamingTimestamp: 0
    property bool isLive: false
    property bool isRecording: false
    property bool isConnected: false

    readonly property string dateTimeFormat: (typeof _GProperty_ !== "undefined" && _GProperty_
                                              ? _GProperty_.sysDateFmt : Qt.locale().dateFormat(Locale.ShortFormat))
                                             + " " + "hh:mm:ss"
    readonly property string serverTime: serverInfoPlugin
                                         ? String(serverInfoPlugin.getDateTimeString(streamingTimestamp, dateTimeFormat) || "")
                                         : ""
    readonly property string cameraTime: !isLive ? serverTime
                                       : serverInfoPlugin
                                         ? String(serverInfoPlugin.getDateTimeStringFromLocalTimestamp(streamingTimestamp, dateTimeFormat) || "")
                                         : ""

    // The texts a key may show; any other key would read an unrelated member.
    readonly property var textKeys: ["camName", "cameraTime", "serverTime", "codec", "resolution", "throughput"]

    readonly property QtObject d: QtObject {
        id: core
        // Keys already logged: the entries are made again on every frame.
        readonly property var reported: ({})

        function reportUnknown(key) {
            var name = JSON.stringify(key)
            if (reported[name])
                return
            reported[name] = true
            if (typeof _GLog_ !== "undefined" && _GLog_)
                _GLog_.log(_GLog_.error, "Information bar", "unknown display option " + name + " skipped")
        }
    }

    function getOptionsInfo(displayOptions) {
        var info = []
        if (!Array.isArray(displayOptions))
            return info
        for (var i = 0; i < displayOptions.length; ++i) {
            var key = displayOptions[i]
            if (key !== "status" && textKeys.indexOf(key) < 0) {
                core.reportUnknown(key)
                continue
            }
            if (!isConnected && key !== "camName")
                continue
            if (key === "status")
                info.push({ type: "status", value: [isLive, isRecording] })
            else if (key === "throughput" && !isNaN(frameRate))
                info.push({ type: "text", value: throughputOf(frameRate, bitRate) })
            else
                info.push({ type: "text", value: root[key] })
        }
        return info
    }

    // The throughput entry: frames a second and megabits a second (bit rate / 1,000,000), two decimals.
    function throughputOf(frameRate, bitRate) {
        return qsTr("%1 fps %2 Mbit/s").arg(Number(frameRate).toFixed(2)).arg((Number(bitRate) / 1000000).toFixed(2))
    }

    function hasDisplayOptions(info) {
        return Array.isArray(info) && info.length > 0
    }

    // Whether the first or the second list asks for the camera's own time.
    function showCameraTime(allInfoList) {
        if (!Array.isArray(allInfoList))
            return false
        return allInfoList.slice(0, 2).some(function (keys) { return Array.isArray(keys) && keys.indexOf("cameraTime") >= 0 })
    }
}
