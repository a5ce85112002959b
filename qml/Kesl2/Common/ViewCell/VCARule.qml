import QtQuick 2.15
import "../../js/Common.js" as Common

// Feeds a camera tile the analytics rules of its camera: live rules answered to this tile's
// requests (its uid) for its camera and relay path, recording rules of its location. Answers meant
// for other tiles showing the same camera leave this one alone.
QtObject {
    id: feed

    property var viewCell: null
    property var cameraProxyPlugin: typeof CameraProxyPlugin !== "undefined" ? CameraProxyPlugin : null

    function _clear() {
        if (!viewCell)
            return
        viewCell.rulesResponse = ""
        viewCell.jsonRulesResponse = ""
    }

    function _empty(v) { return v === undefined || v === null || v === "" }

    // Makes the overlay redraw from the rules the tile holds.
    function reloadRules() {
        if (!viewCell)
            return
        if (!_empty(viewCell.jsonRulesResponse))
            viewCell.jsonRulesChanged()
        if (!_empty(viewCell.rulesResponse))
            viewCell.rulesChanged()
    }

    property Connections _tile: Connections {
        target: feed.viewCell
        ignoreUnknownSignals: true
        function onNodeIDChanged() { feed._clear() }
    }

    property Connections _live: Connections {
        target: feed.cameraProxyPlugin
        ignoreUnknownSignals: true
        function onGetLiveVcaRulesResp(rawRule, requestID) {
            var cell = feed.viewCell
            if (!cell)
                return
            if (rawRule === undefined || rawRule === null) {
                feed._clear()
                return
            }
            if (rawRule.camID !== cell.camId || rawRule.relayPath !== Common.getRelayPath(cell.nodeID)
                    || requestID !== cell.uid)
                return
            if (rawRule.isJSON) {
                cell.jsonRulesResponse = rawRule.rules
                cell.rulesResponse = ""
            } else {
                cell.rulesResponse = rawRule.rules
                cell.jsonRulesResponse = ""
            }
        }
    }

    property Connections _recording: Connections {
        target: feed.cameraProxyPlugin
        enabled: !!(feed.viewCell && feed.viewCell.nodeID !== "")
        ignoreUnknownSignals: true
        function onGetRecordingVCARulesResp(requestID, success, relayPath, locationRuleMap) {
            var cell = feed.viewCell
            if (requestID !== cell.uid)
                return
            if (!success) {
                feed._clear()
                return
            }
            if (relayPath === Common.getRelayPath(cell.nodeID) && locationRuleMap
                    && locationRuleMap[cell.locId] !== undefined) {
                cell.jsonRulesResponse = locationRuleMap[cell.locId]
                cell.rulesResponse = ""
            }
        }
    }
}
