import QtQuick 2.15
import Qt.labs.folderlistmodel 2.15
import "../../../../js/LocalFileUrl.js" as LocalFileUrl

// One folder of the file browser: its folders first, then the recording files (".3gp", ".mp4") by
// name, and the rows picked in it, in the order they were picked. Paths and addresses convert
// through LocalFileUrl, so "/home/op/clips" and "file:///home/op/clips" name the same folder.
QtObject {
    id: root

    readonly property FolderListModel folderModel: FolderListModel {
        showDirs: true
        showDirsFirst: true
        showDotAndDotDot: false
        showHidden: false
        nameFilters: ["*.3gp", "*.mp4"]
        sortField: FolderListModel.Name
        onFolderChanged: root.path = LocalFileUrl.toPath(folder.toString())
    }
    // the folder shown, as a path
    property string path: LocalFileUrl.toPath(folderModel.folder.toString())
    // read from the path: the folder model tells of no change of its parent folder
    readonly property bool hasParent: path !== "" && !/^(\/+|[A-Za-z]:\/?)$/.test(path)
    readonly property bool isEmpty: folderModel.status === FolderListModel.Ready && folderModel.count === 0
    property var selectedIndexes: []
    readonly property bool canApply: selectedIndexes.length > 0
                                     && selectedIndexes.every(function (i) { return !root.isFolder(i) })

    function isFolder(index) { return !!folderModel.get(index, "fileIsDir") }
    function isSelected(index) { return selectedIndexes.indexOf(index) >= 0 }
    function toggle(index) {
        var sel = selectedIndexes.slice()
        var at = sel.indexOf(index)
        if (at >= 0)
            sel.splice(at, 1)
        else if (index >= 0 && index < folderModel.count)
            sel.push(index)
        selectedIndexes = sel
    }
    function clearSelection() { selectedIndexes = [] }
    // the addresses of the picked rows, in the order they were picked
    function selectedUrls() {
        return selectedIndexes.map(function (i) { return folderModel.get(i, "fileUrl").toString() })
    }
    function updatePath(typed) {
        var p = LocalFileUrl.toPath(typed === undefined || typed === null ? "" : String(typed).trim())
        if (p === "")
            return
        path = p
        if (LocalFileUrl.toPath(folderModel.folder.toString()) !== p) {
            folderModel.folder = LocalFileUrl.fromPath(p)
            clearSelection()
        }
    }
    function goUp() {
        if (!hasParent)
            return
        var p = path.replace(/\/+$/, "")
        var cut = p.lastIndexOf("/")
        updatePath(cut <= 0 ? "/" : (/^[A-Za-z]:$/.test(p.substring(0, cut)) ? p.substring(0, cut + 1) : p.substring(0, cut)))
    }
    function enter(index) {
        if (isFolder(index))
            updatePath(folderModel.get(index, "fileUrl").toString())
    }
}
