import QtQuick 2.15
import "../../../../js/LocalFileUrl.js" as LocalFileUrl

// The rows of the play list and their selection. Each row is a recording file mounted by the
// standalone player: { filePath, mountPath, password, isSelected }; its node id is the mount path
// followed by "/Loc1". The selection keeps the order rows were picked in:
//   selectFile(1, Qt.NoModifier); selectFile(4, Qt.ShiftModifier)   // rows 1, 2, 3, 4
// Every operation walks the rows once (a few dozen files at most).
QtObject {
    id: root

    readonly property ListModel model: ListModel {}
    // row indexes in the order they were selected, no duplicates
    property var selectedFileIndexes: []
    readonly property string lastSelectedItemNodeId: selectedFileIndexes.length > 0
                                                     ? nodeIdAt(selectedFileIndexes[selectedFileIndexes.length - 1]) : ""
    readonly property int count: model.count
    property var standalonePlayer: typeof StandalonePlayerPlugin !== "undefined" ? StandalonePlayerPlugin : null
    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    // the client settings' kind of a database folder made by our own export
    readonly property int keslBackup: 2

    signal selectionChanged()
    signal localDbRemoved(var nodeIds)
    signal showAlertWindow(var failedFilenameList, var encryptedFileList)

    function nodeIdOf(mountPath) { return String(mountPath) + "/Loc1" }
    function nodeIdAt(index) {
        return index >= 0 && index < model.count ? nodeIdOf(model.get(index).mountPath) : ""
    }
    // The name of a file without its folders, from a path or a file address.
    function fileName(filePath) {
        var p = LocalFileUrl.toPath(filePath)
        var cut = Math.max(p.lastIndexOf("/"), p.lastIndexOf("\\"))
        return cut >= 0 ? p.substring(cut + 1) : p
    }

    function addFiles(files) {
        var list = []
        for (var i = 0; i < (files ? files.length : 0); ++i)
            list.push(String(files[i]))
        if (list.length === 0 || !standalonePlayer)
            return
        list.sort()
        standalonePlayer.mountFiles(list)
    }
    function append(filePath, mountPath, password) {
        if (clientSettings)
            clientSettings.addOneLifeLocalDB(mountPath, keslBackup)
        model.append({ filePath: String(filePath), mountPath: String(mountPath), password: String(password),
                       isSelected: false })
    }
    function appendFileAfterVerify(filePath, mountPath, password) { append(filePath, mountPath, password) }
    function mounted(successfulList, failedList, encryptedList) {
        ;(successfulList || []).forEach(function (f) { append(f.filePath, f.mountPath, "") })
        var failed = (failedList || []).map(function (f) {
            return fileName(typeof f === "object" && f !== null && f.filePath !== undefined ? f.filePath : f)
        })
        var encrypted = encryptedList || []
        if (failed.length > 0 || encrypted.length > 0)
            showAlertWindow(failed, encrypted)
    }

    function isSelected(index) { return selectedFileIndexes.indexOf(index) >= 0 }
    function setSelection(indexes) {
        for (var i = 0; i < model.count; ++i) {
            var on = indexes.indexOf(i) >= 0
            if (model.get(i).isSelected !== on)
                model.setProperty(i, "isSelected", on)
        }
        selectedFileIndexes = indexes
        selectionChanged()
    }
    function selectFile(index, pressedKeys) {
        if (index < 0 || index >= model.count)
            return
        var keys = pressedKeys & (Qt.ControlModifier | Qt.ShiftModifier | Qt.AltModifier | Qt.MetaModifier)
        var sel = keys === Qt.ControlModifier || keys === Qt.ShiftModifier ? selectedFileIndexes.slice() : []
        var at = sel.indexOf(index)
        if (keys === Qt.ControlModifier && at >= 0) {
            sel.splice(at, 1)
        } else if (keys === Qt.ShiftModifier && sel.length > 0) {
            var from = sel[sel.length - 1]
            var step = index >= from ? 1 : -1
            for (var i = from; i !== index + step; i += step)
                if (sel.indexOf(i) < 0)
                    sel.push(i)
        } else if (at < 0) {
            sel.push(index)
        }
        setSelection(sel)
    }
    function selectAllFiles() {
        var all = []
        for (var i = 0; i < model.count; ++i)
            all.push(i)
        setSelection(all)
    }
    function removeSelectedFiles() {
        var rows = selectedFileIndexes.slice().sort(function (a, b) { return b - a })
        if (rows.length === 0)
            return
        var ids = []
        rows.forEach(function (r) {
            ids.unshift(nodeIdAt(r))
            if (clientSettings)
                clientSettings.removeLocalDB(model.get(r).mountPath)
        })
        rows.forEach(function (r) { model.remove(r) })
        setSelection([])
        localDbRemoved(ids)
    }
    function removeAllFiles() {
        var ids = getAllNodeID()
        for (var i = 0; i < model.count; ++i)
            if (clientSettings)
                clientSettings.removeLocalDB(model.get(i).mountPath)
        model.clear()
        setSelection([])
        if (ids.length > 0)
            localDbRemoved(ids)
    }
    function getSelectedNodeID() {
        return selectedFileIndexes.slice().sort(function (a, b) { return a - b }).map(nodeIdAt)
    }
    function getAllNodeID() {
        var ids = []
        for (var i = 0; i < model.count; ++i)
            ids.push(nodeIdAt(i))
        return ids
    }
    function getPassword(nodeId) {
        for (var i = 0; i < model.count; ++i)
            if (nodeIdAt(i) === String(nodeId))
                return model.get(i).password
        return ""
    }

    property Connections _player: Connections {
        target: root.standalonePlayer
        ignoreUnknownSignals: true
        function onMountFilesResponse(successfulList, failedList, encryptedList) {
            root.mounted(successfulList, failedList, encryptedList)
        }
    }
}
