import QtQuick 2.15
import "../Common"
import "../KorvQuick/KvLayout/KvLayoutGeometry.js" as Geometry

// The merge history of a layout panel: each element is the scheme after a merge, with the start
// cell and the merged cells of that merge. Undo steps back and emits the scheme now current with
// the start and merged cells of the merge it undoes (what splitting back needs); redo steps forward
// and emits the element's own values (what repeating the merge needs). Emitted schemes are copies.
UndoRedoQueue {
    id: queue

    signal undoLayoutScheme(var layoutScheme, var startCell, var mergedIndices)
    signal redoLayoutScheme(var layoutScheme, var startCell, var mergedIndices)

    function cloneLayout(layoutScheme) {
        return Geometry.cloneScheme(layoutScheme)
    }

    function enqueueLayout(layoutScheme, startCell, mergedIndices) {
        enqueue({ layoutClone: cloneLayout(layoutScheme), startCell: startCell,
                  mergedIndices: Array.isArray(mergedIndices) ? mergedIndices.slice() : [] })
    }

    function undoLayout() {
        if (!canUndo)
            return
        var undone = currentElement
        undo()
        undoLayoutScheme(cloneLayout(currentElement.layoutClone), undone.startCell, undone.mergedIndices.slice())
    }

    function redoLayout() {
        if (!canRedo)
            return
        redo()
        var e = currentElement
        redoLayoutScheme(cloneLayout(e.layoutClone), e.startCell, e.mergedIndices.slice())
    }
}
