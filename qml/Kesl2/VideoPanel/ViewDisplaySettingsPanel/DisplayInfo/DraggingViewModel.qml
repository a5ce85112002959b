import QtQuick 2.15

// Moves a bar field while it is dragged. The field stays in its own bar until the drop: over the
// other bar a hidden copy marks where it would land, and the field waits at the end of its bar.
// Dropped over the other bar, the copy is shown and the field leaves its bar; dropped back home,
// the copy goes.
//
// Example: top [Status, Name], bottom [Codec]; Codec dragged onto Name: top [Status, (Codec), Name]
// with the copy hidden, bottom [Codec]; released: top [Status, Codec, Name], bottom [].
QtObject {
    id: root

    property bool isDragging: false
    property var sourceModel: null
    property var destinationModel: null
    property string key: ""
    // The one bar other than the source that the drag entered.
    property var visitedModel: null

    function startDragging(listModel, fieldKey) {
        sourceModel = listModel
        destinationModel = null
        visitedModel = null
        key = fieldKey
        isDragging = true
    }

    // The dragged field is over `container` (a field of the bar, with its `itemIndex`) or, without
    // it, over the free end of the bar.
    function enterDropArea(listModel, container) {
        if (!isDragging || !listModel || !sourceModel)
            return
        destinationModel = listModel
        var target = container && container.itemIndex !== undefined ? container.itemIndex : listModel.count
        if (listModel === sourceModel) {
            if (visitedModel) {
                var copy = core.indexOf(visitedModel, key)
                if (copy >= 0)
                    core.move(visitedModel, copy, visitedModel.count - 1)
            }
            core.move(sourceModel, core.indexOf(sourceModel, key), target)
            return
        }
        visitedModel = listModel
        var at = core.indexOf(listModel, key)
        if (at < 0) {
            var field = sourceModel.get(core.indexOf(sourceModel, key))
            listModel.insert(Math.min(Math.max(target, 0), listModel.count),
                             { key: key, name: field ? field.name : "", visible: false })
        } else {
            core.move(listModel, at, target)
        }
        core.move(sourceModel, core.indexOf(sourceModel, key), sourceModel.count - 1)
    }

    function finishDragging() {
        if (!isDragging)
            return
        isDragging = false
        if (!visitedModel)
            return
        if (destinationModel && destinationModel !== sourceModel) {
            for (var i = 0; i < destinationModel.count; ++i)
                destinationModel.setProperty(i, "visible", true)
            var last = core.indexOf(sourceModel, key)
            if (last >= 0)
                sourceModel.remove(last)
        } else {
            for (var j = 0; j < visitedModel.count; ++j) {
                if (!visitedModel.get(j).visible) {
                    visitedModel.remove(j)
                    break
                }
            }
        }
        visitedModel = null
        destinationModel = null
    }

    property QtObject core: QtObject {
        function indexOf(model, fieldKey) {
            for (var i = 0; i < model.count; ++i) {
                if (model.get(i).key === fieldKey)
                    return i
            }
            return -1
        }
        // Never past the model's last index; onto the same index nothing happens.
        function move(model, from, to) {
            if (from < 0 || model.count === 0)
                return
            var target = Math.min(Math.max(to, 0), model.count - 1)
            if (target !== from)
                model.move(from, target, 1)
        }
    }
}
