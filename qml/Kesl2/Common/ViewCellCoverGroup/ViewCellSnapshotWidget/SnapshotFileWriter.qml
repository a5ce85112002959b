import QtQuick 2.15

// Grabs a capture's picture and writes it into the export folder under a free name, then reports
// through viewCell.snapshotSaved(success, path) and ends the capture (its loader made inactive).
QtObject {
    id: writer

    property Loader capture: null
    property Item viewCell: null
    property var exportTool: null
    property string path: ""
    property string name: ""
    property string format: ""

    function report(success, file) {
        var tile = writer.viewCell
        if (writer.capture)
            writer.capture.active = false
        if (tile)
            tile.snapshotSaved(success, file)
    }
    function grab(item) {
        var started = item.width > 0 && item.height > 0 && item.grabToImage(function (result) {
            var tool = writer.exportTool
            var ok = tool.mkpath(writer.path)
            var file = ok ? tool.availableFileName(writer.path + "/" + writer.name, writer.format) : ""
            ok = file !== "" && result.saveToFile(file)
            writer.report(ok, ok ? file : "")
        })
        if (!started)
            report(false, "")
    }
}
