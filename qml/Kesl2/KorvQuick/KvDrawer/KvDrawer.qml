import QtQuick 2.15
import "../../js/Logger.js" as Logger

// A canvas that draws shapes on request. Each call queues a render task (a shape object of this
// folder); each paint renders one task and then takes the next, so the shapes land in call order
// and accumulate until a clean() task resets the canvas.
//
//   drawLine([{x: 0, y: 0}, {x: 50, y: 50}], "red", 2); clean(); drawField(...)
//   -> paint 1 the line, paint 2 an empty canvas, paint 3 the field
Canvas {
    id: root

    // one per painted task, in call order, with its kind ("Line", ..., "clean") and what its render
    // answered (the tips of an arrow): what was asked is on the canvas once this comes
    signal taskPainted(string kind, var result)

    function drawLine(points, colour, width) {
        queueTask("Line.qml", function (o) { o.setPresetParameter(points, colour, width) })
    }
    function drawField(points, borderColour, width, fieldColour) {
        queueTask("Field.qml", function (o) { o.setPresetParameter(points, borderColour, width, fieldColour) })
    }
    function drawEllipse(points, borderColour, width, fieldColour, radius) {
        queueTask("Ellipse.qml", function (o) { o.setPresetParameter(points, borderColour, width, fieldColour, radius) })
    }
    function drawContext(text, position, fontFamily, fontColour, fontSize, textAlign, bold) {
        queueTask("TextContent.qml", function (o) {
            o.setPresetParameter(text, position, fontFamily, fontColour, fontSize, textAlign, bold)
        })
    }
    function drawOneDirectionArrow(begin, rotation, colour, width, length) {
        queueTask("OneDirectionArrow.qml", function (o) { o.setPresetParameter(begin, rotation, colour, width, length) })
    }
    function drawTwoDirectionArrow(centre, inside, rotation, colour, width) {
        queueTask("TwoDirectionArrow.qml", function (o) { o.setPresetParameter(centre, inside, rotation, colour, width) })
    }
    function drawSimpleArrow(points, colour, width) {
        queueTask("Arrow.qml", function (o) { o.setPresetParameter(points, colour, width, false) })
    }
    function drawSimpleArrowWithHint(points, colour, width) {
        queueTask("Arrow.qml", function (o) { o.setPresetParameter(points, colour, width, true) })
    }
    function clean() {
        core.enqueue(core.cleanTask)
    }

    // The shape object of a component file of this folder, a child of the canvas; null when the
    // name is empty or the component fails.
    function createRenderObj(fileName) {
        if (fileName === undefined || fileName === "") {
            Logger.error("[ERROR]: object qml file name is empty.", "KvDrawer")
            return null
        }
        var component = Qt.createComponent(Qt.resolvedUrl(fileName))
        if (component.status !== Component.Ready) {
            Logger.error("[ERROR]: " + fileName + ": " + component.errorString(), "KvDrawer")
            return null
        }
        return component.createObject(root)
    }

    function queueTask(fileName, setUp) {
        var obj = createRenderObj(fileName)
        if (obj === null)
            return
        setUp(obj)
        core.enqueue(obj)
    }

    QtObject {
        id: core
        readonly property var cleanTask: ({ clean: true })
        property var queue: []
        // A task taken from the queue waits here for its paint. A new call never drops it: the
        // queue only grows behind it.
        property var current: null

        function enqueue(task) {
            queue.push(task)
            takeNext()
        }

        // One task per paint: the next is taken once the current one has been painted.
        function takeNext() {
            if (current !== null || queue.length === 0)
                return
            current = queue.shift()
            root.requestPaint()
        }
    }

    onPaint: {
        var ctx = getContext("2d")
        var task = core.current
        core.current = null
        if (task !== null) {
            if (task === core.cleanTask) {
                ctx.reset()
                taskPainted("clean", undefined)
            } else {
                var result = task.render(ctx)
                var kind = String(task).replace(/_QML.*|\(.*/, "")
                task.destroy()
                taskPainted(kind, result)
            }
        }
        // a paint requested from inside a paint is lost: ask on the next turn
        if (core.queue.length > 0)
            Qt.callLater(core.takeNext)
    }

    Component.onCompleted: requestPaint()
    Component.onDestruction: core.queue.forEach(function (t) { if (t !== core.cleanTask) t.destroy() })
}
