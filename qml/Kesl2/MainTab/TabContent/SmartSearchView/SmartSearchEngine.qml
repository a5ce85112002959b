import QtQuick 2.15
import "../../../Common"
import "../../../js/QryCtrl.js" as QryCtrl
import "../../../js/Common.js" as Common
import "../../../js/SrvDateCtrl.js" as SrvDateCtrl
import "../../../js/ArabicString.js" as ArabicString
import "../../../js/Logger.js" as Logger
import "../../../../QMLPlugins/Senvarro/QML/CameraManagement/MotionDetection/CalculatePolyArea.js" as PolyArea
import "."

// Starts one smart search of a camera's recordings: smart search II asks the station to search its
// own metadata, smart search I feeds the motion search a clip address, a connection and a cell mask.
// The region arrives as a 64 x 64 cell mask and as the polygon's points in canvas pixels.
Item {
    id: root

    property bool usingSmartSearchII: false
    property bool humanDetection: false
    readonly property var motionPostSearch: usingSmartSearchII ? SmartSearchIIPlugin : MotionPostSearchPlugin
    readonly property size cellSize: Qt.size(64, 64)
    // whether the last smart search I went through the management server's relay
    property bool relayStreaming: false
    // station node id -> its Wi-Fi address while the station reports a live Wi-Fi link
    property var connectionInfo: ({})

    readonly property string logCategory: "Smart Search Engine"

    function getConnectionInfo() {
        return connectionInfo
    }

    function startSearch(searchKey, nodeID, startTimestamp, endTimestamp, sensitivity, exclusionSecond,
                         intervalSecond, currentActiveCells, points, sizeOfCanvas, minActivityDuration,
                         activityMergeInterval) {
        var node = nodeID === undefined || nodeID === null ? "" : String(nodeID)
        if (node === "") {
            Logger.info("Start smart search nodeID is empty", logCategory)
            return
        }
        var key = searchKey === undefined || searchKey === null ? "" : String(searchKey)
        var locID = QryCtrl.qryLocationID(node)
        if (key === "" || locID === "") {
            Logger.info("Start smart search without searchkey(" + key + ") or locID(" + locID + ")", logCategory)
            return
        }
        var relayPath = Common.getRelayPath(node)
        var cells = core.cellsToSend(currentActiveCells)
        // points without a place (not numbers) are left out of the region
        var drawn = (Array.isArray(points) ? points : []).filter(function (p) {
            return p !== null && typeof p === "object" && isFinite(p.x) && isFinite(p.y) && p.x !== null && p.y !== null
        })
        if (usingSmartSearchII) {
            SmartSearchIIPlugin.startSearch(key, relayPath, {
                "ActiveCells": cells,
                "ActiveCellsColumn": cellSize.width,
                "ActiveCellsRow": cellSize.height,
                "ActivityMergeInterval": String(activityMergeInterval),
                "EndTimestamp": endTimestamp,
                "IsHumanDetection": humanDetection,
                "LocalMountPath": "",
                "LocationID": locID,
                "MinActivityDuration": String(minActivityDuration),
                "NoramlizedPolygon": core.normalizedPolygon(drawn, sizeOfCanvas),
                "Sensitivity": core.itemSize(sensitivity, drawn, sizeOfCanvas),
                "StartTimestamp": startTimestamp
            })
        } else {
            MotionPostSearchPlugin.cancelSearching(key)
            MotionPostSearchPlugin.clearSearchResults(key)
            var c = core.connection(node, locID, relayPath, startTimestamp, endTimestamp)
            MotionPostSearchPlugin.searchMotionPeriod(key, c.host, locID, c.relayPath, startTimestamp, endTimestamp,
                                                      cells, drawn, cellSize, sensitivity, exclusionSecond * 1000,
                                                      intervalSecond * 1000, SmartSearchMode.iFrameOnly, c.clipPath,
                                                      c.port, c.protocol, c.user, c.password)
        }
        Logger.info("SearchKey:" + key + ", locID:" + locID + ", relayPath:" + relayPath + ", startTimestamp:"
                    + startTimestamp + ", endTimestamp:" + endTimestamp, logCategory)
    }

    // Whether the smart search I plug-in's last search had these criteria (a mask without a 1 counts
    // as the whole picture, as it is sent).
    function isSameCriteriaSetting(startTimestamp, endTimestamp, sensitivity, exclusionSecond, intervalSecond,
                                   currentActiveCells) {
        var p = MotionPostSearchPlugin
        return p.startTime === startTimestamp && p.endTime === endTimestamp && p.sensitivity === sensitivity
                && p.lastInterval === exclusionSecond * 1000 && p.skipInterval === intervalSecond * 1000
                && JSON.stringify(core.cellsToSend(p.activeCells)) === JSON.stringify(core.cellsToSend(currentActiveCells))
    }

    QtObject {
        id: core

        // No cell set: the whole picture.
        function cellsToSend(cells) {
            var list = []
            var any = false
            var n = root.cellSize.width * root.cellSize.height
            for (var i = 0; i < n; ++i) {
                var v = cells && cells[i] === 1 ? 1 : 0
                any = any || v === 1
                list.push(v)
            }
            if (!any)
                list = list.map(function () { return 1 })
            return list
        }

        function corners(size) {
            var w = size ? size.width : 0, h = size ? size.height : 0
            return [{ x: 0, y: 0 }, { x: 0, y: h - 1 }, { x: w - 1, y: h - 1 }, { x: w - 1, y: 0 }]
        }

        // The largest object size the region holds, scaled down by the sensitivity: level s of 0-4 gives
        // (M / 2) ^ (s / 4), from 1 at the most sensitive to M / 2 at the least.
        function itemSize(sensitivity, points, size) {
            var m = PolyArea.maxItemSize(points.length > 0 ? points : corners(size), size)
            var s = Number(sensitivity)
            if (!(m > 0) || !isFinite(s))
                return 0
            // the small slack keeps exact powers (3^4 = 81) from landing one below after rounding
            return Math.floor(Math.pow(m / 2, s / 4) + 1e-9)
        }

        function normalizedPolygon(points, size) {
            if (!root.humanDetection)
                return []
            if (points.length === 0)
                return [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }, { x: 0, y: 1 }]
            var w = size && size.width > 0 ? size.width : 1
            var h = size && size.height > 0 ? size.height : 1
            return points.map(function (p) { return { x: p.x / w, y: p.y / h } })
        }

        // Put together piece by piece: ids from the server may hold "%1"-like text of their own.
        function clipPath(relayPart, locID, startTimestamp, endTimestamp) {
            return "/Media/Database/Download" + relayPart + "?LOCATION=" + locID + "&STIME=" + serverTimeText(startTimestamp)
                    + "&ETIME=" + serverTimeText(endTimestamp)
                    + "&LOCTIME=true&knowgoodbye=true&normalpost=true&iframeonly=true"
        }

        function serverTimeText(timestamp) {
            var text = SrvDateCtrl.getFormattedStr(timestamp, "yyyyMMdd_hhmmss")
            return ArabicString.parse(text === undefined || text === null ? "" : String(text))
        }

        // Host, clip path, relay path, port, protocol and account of smart search I, by where the
        // camera's recordings can be read: the management server itself, its relay to a sub-station,
        // or the station directly (over its Wi-Fi address while the station reports one).
        function connection(nodeID, locID, relayPath, startTimestamp, endTimestamp) {
            if (QryCtrl.isKesl2Device(nodeID)) {
                return { host: "127.0.0.1", clipPath: "", relayPath: relayPath, port: ServerInfoPlugin.rtspPort,
                         protocol: StreamingProtocol.tcp, user: "", password: "" }
            }
            root.relayStreaming = QryCtrl.isP2pDevice(relayPath)
            if (root.relayStreaming) {
                return { host: "127.0.0.1", clipPath: clipPath("/" + relayPath, locID, startTimestamp, endTimestamp),
                         relayPath: "", port: ServerInfoPlugin.rtspPort, protocol: StreamingProtocol.tcp,
                         user: framework.username, password: framework.password }
            }
            // the station the camera is on: its node id is the camera's relay path
            var wifi = root.connectionInfo[relayPath]
            return { host: wifi !== undefined && wifi !== "" ? wifi : QryCtrl.qryStationIP(nodeID),
                     clipPath: clipPath("", locID, startTimestamp, endTimestamp), relayPath: "",
                     port: QryCtrl.qryStationHttpsPort(nodeID), protocol: StreamingProtocol.http,
                     user: "$$StationUser$$", password: QryCtrl.qryStationPassword(nodeID) }
        }
    }

    Connections {
        target: typeof TopologyMgtPlugin === "undefined" ? null : TopologyMgtPlugin
        function onStationWifiConnectionStatusChanged(stationNodeId, connected) {
            var id = String(stationNodeId)
            var address = connected ? QryCtrl.qryWifiIp(id) : ""
            var map = root.connectionInfo
            map[id] = connected && address !== "" ? address : undefined
            root.connectionInfo = map
            root.connectionInfoChanged()
        }
    }
}
