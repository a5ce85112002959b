import QtQuick 2.15
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView/SmartSearchSetup"

// The smart search region canvas for the benchmark: one hexagon over the middle of the picture at
// the same fractions of any canvas size; activeCells() is the canvas's own getActiveCells().
Item {
    id: root

    // the hexagon's corners as fractions of the canvas
    readonly property var shape: [[0.30, 0.22], [0.58, 0.18], [0.77, 0.41], [0.66, 0.79], [0.37, 0.83], [0.19, 0.52]]

    function setup(w, h) {
        canvas.width = w
        canvas.height = h
        canvas.restorePolygon(shape.map(function (p, i) {
            return { x: p[0] * w, y: p[1] * h, isFirst: i === 0, isLast: i === shape.length - 1, canvasW: w, canvasH: h }
        }))
        return canvas.getPolygonPointList().length
    }
    function activeCells() {
        return canvas.getActiveCells()
    }

    SearchRegionsCanvas { id: canvas }
}
