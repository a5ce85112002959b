import QtQuick 2.15

// The cell information of all cells of a layout panel, as a saved view keeps it: get() lists every
// cell's record; set(cellsInfo) restores record i into cell i (indexes without a cell are skipped):
// a map with its place, or a camera live on its stream, with its digital zoom and settings.
QtObject {
    id: info

    property Item layoutPanel: null
    property var dataIntegratorPlugin: typeof DataIntegratorPlugin !== "undefined" ? DataIntegratorPlugin : null

    // What a record without these fields means.
    readonly property var defaults: ({ cameraInfoVisible: true, showExternalData: false,
                                       displayOptions: [["status", "camName", "serverTime"], []], zoomSpeed: 4 })

    function get() {
        if (!layoutPanel)
            return []
        return layoutPanel.getAllViewCells().map(function (cell) { return cell ? cell.getCellInfo() : {} })
    }

    function withDefaults(record) {
        var out = {}
        for (var key in record)
            out[key] = record[key]
        for (var d in defaults) {
            if (out[d] === undefined)
                out[d] = JSON.parse(JSON.stringify(defaults[d]))
        }
        return out
    }

    function restoreZoom(cell, dzInfo) {
        if (!dzInfo || !dzInfo.launched)
            return
        var ratio = dzInfo.ROICenterRatioOfGV || {}
        var view = cell.getDZGlobalViewSize() || {}
        // Without a measured global view the picture is the cell.
        var w = typeof view.width === "number" ? view.width : cell.width
        var h = typeof view.height === "number" ? view.height : cell.height
        cell.openDigitalZoom(Qt.point((Number(ratio.x) || 0) * w, (Number(ratio.y) || 0) * h), dzInfo.percentage)
    }

    // Returns the camera and map ids restored.
    function set(cellsInfo) {
        var restored = { cameras: [], maps: [] }
        if (!layoutPanel || !Array.isArray(cellsInfo))
            return restored
        var externalData = false
        for (var i = 0; i < cellsInfo.length; ++i) {
            var cell = layoutPanel.getViewCellByIndex(i)
            var given = cellsInfo[i]
            if (!cell || !given || typeof given !== "object")
                continue
            var record = withDefaults(given)
            layoutPanel.removeCell(i)
            if (record.emapID) {
                cell.openEmap(record.emapID)
                cell.setEmapLocation(record.emapLocation)
                restored.maps.push(cell.mapID)
            } else {
                layoutPanel.playLiveCell(i, record.nodeID, record.playingStreamIndex)
                restoreZoom(cell, record.dzInfo)
            }
            cell.setCellInfo(record)
            if (!record.emapID && record.nodeID) {
                restored.cameras.push(record.nodeID)
                if (record.streamID === undefined)
                    cell.switchToDefaultStream()
                else
                    cell.setStreamID(record.streamID)
            }
            externalData = externalData || record.showExternalData === true
        }
        if (externalData && dataIntegratorPlugin)
            dataIntegratorPlugin.subscribeLiveExternalData()
        return restored
    }
}
