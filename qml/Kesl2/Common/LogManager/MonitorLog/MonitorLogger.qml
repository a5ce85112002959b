import QtQuick 2.15
import "../../EMap"
import "../../EMap/MapTree.js" as MapTree

// The server's operation log of what a view shows: a change of the cameras or maps of a view is
// sent through the log plug-in as one entry naming the ids removed, the ids asked for and the ids
// shown after the change:
//   playCamera(["C_3"], ["C_1", "C_2"], ["C_1", "C_3"])
//     // addOperationalLog("UpdMonitorCamera", [{param: "C_2", type: "camera"},
//     //                   {param: "C_3", type: "camera"}, {param: "C_1,C_3", type: "camera"}])
// Nothing removed and something added is an "Add" entry without the removed part; nothing changed
// sends nothing. Maps are logged by their names.
QtObject {
    id: logger

    property var logManager: typeof LogManagerPlugin !== "undefined" ? LogManagerPlugin : null
    // the e-map plug-in's tree, asked for the first time a map change is logged
    property var _mapModel: null

    function _ids(list) {
        var out = []
        for (var i = 0; list && i < list.length; ++i) {
            var id = list[i] === undefined || list[i] === null ? "" : String(list[i])
            if (id !== "")
                out.push(id)
        }
        return out
    }
    function _missingFrom(ids, others) { return ids.filter(function (id) { return others.indexOf(id) < 0 }) }
    function _params(texts, isCamera) {
        return texts.map(function (t) {
            return isCamera && t !== "" ? { param: t, type: "camera" } : { param: t }
        })
    }
    function _send(command, texts, isCamera) {
        if (logger.logManager && typeof logger.logManager.addOperationalLog === "function")
            logger.logManager.addOperationalLog(command, _params(texts, isCamera))
    }
    // rule of a view filled: an update when something left it, else an add when something came
    function _played(addCommand, updateCommand, nodeIDs, original, current, isCamera) {
        var before = _ids(original), after = _ids(current), asked = _ids(nodeIDs)
        var removed = _missingFrom(before, after)
        if (removed.length > 0)
            _send(updateCommand, [removed.join(","), asked.join(","), after.join(",")], isCamera)
        else if (_missingFrom(after, before).length > 0)
            _send(addCommand, [asked.join(","), after.join(",")], isCamera)
    }
    function _removed(command, original, current, isCamera) {
        var after = _ids(current)
        var removed = _missingFrom(_ids(original), after)
        if (removed.length > 0)
            _send(command, [removed.join(","), after.join(",")], isCamera)
    }
    function _mapNames(ids) {
        if (!_mapModel)
            _mapModel = EMapPluginInterface.getSortFilterModel(logger)
        return _ids(ids).map(function (id) { return _mapModel ? MapTree.nameOf(_mapModel, id) : "" })
    }

    function playCamera(nodeIDs, original, current) {
        _played("AddMonitorCamera", "UpdMonitorCamera", nodeIDs, original, current, true)
    }
    function removeCamera(original, current) {
        _removed("DelMonitorCamera", original, current, true)
    }
    function playEMap(targetIDs, originalIDs, resultIDs) {
        _played("AddEMap", "UpdEMap", _mapNames(targetIDs), _mapNames(originalIDs), _mapNames(resultIDs), false)
    }
    function removeEMap(originalIDs, resultIDs) {
        _removed("DelEMap", _mapNames(originalIDs), _mapNames(resultIDs), false)
    }
}
