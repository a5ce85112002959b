import QtQuick 2.15

// Lists the streaming addresses of a logical-tree folder's cameras in the desktop's text editor
// (see ExportStreamingUrlLogic).
Item {
    id: root

    property var logicalTreeModel: null

    function showAllStreamingUrlOnNotepad(treeIndex) {
        return logic.showAllStreamingUrlOnNotepad(treeIndex)
    }

    ExportStreamingUrlLogic {
        id: logic
        logicalTreeModel: root.logicalTreeModel
    }
}
