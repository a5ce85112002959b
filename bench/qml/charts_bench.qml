import QtQuick 2.15
import QtQuick.Window 2.15
import QtCharts 2.3 as Charts
import "qrc:/Kesl2/KorvQuick/KvVChartView"

// Both sides of the chart benchmark, each in a window of its own of the dashboard chart's size: the
// canvas line chart and, as the floor, a Qt Charts ChartView, each with one line and one area series
// over the same sliding window of points. step*() moves the window on by one point, as the dashboard
// does every second; the program then has the window drawn.
// The root is no item: windows declared inside an item wait for that item's window to show.
QtObject {
    id: root

    property int points: 60
    property var canvasData: []
    property int canvasNext: 0
    property int chartsNext: 0

    function value(i) { return 50 + 40 * Math.sin(i / 7) }

    function reset(n) {
        points = n
        canvasData = []
        for (var i = 0; i < n; ++i)
            canvasData.push([i, value(i)])
        canvasNext = n
        chartsNext = n
        canvas.line.data = canvasData
        canvas.area.data = canvasData
        canvas.axisX.min = 0
        canvas.axisX.max = n - 1
        canvas.requestPaint()
        floorLine.clear()
        floorUpper.clear()
        for (i = 0; i < n; ++i) {
            floorLine.append(i, value(i))
            floorUpper.append(i, value(i))
        }
        floorX.min = 0
        floorX.max = n - 1
    }
    function stepCanvas() {
        canvasData.shift()
        canvasData.push([canvasNext, value(canvasNext)])
        ++canvasNext
        canvas.line.data = canvasData
        canvas.area.data = canvasData
        canvas.axisX.min = canvasNext - points
        canvas.axisX.max = canvasNext - 1
        canvas.requestPaint()
    }
    function stepCharts() {
        floorLine.remove(0)
        floorLine.append(chartsNext, value(chartsNext))
        floorUpper.remove(0)
        floorUpper.append(chartsNext, value(chartsNext))
        ++chartsNext
        floorX.min = chartsNext - points
        floorX.max = chartsNext - 1
    }

    property Window canvasWindow: Window {
        width: 1480; height: 320
        visible: true
        color: "#2b3033"
        LineChartView {
            id: canvas
            property var line
            property var area
            axisX.tickCount: 7
            axisY.max: 100
            axisY.tickCount: 3
            Component.onCompleted: {
                line = addLineSeries("line", "white", 1.5, false)
                area = addAreaSeries("area", Qt.rgba(0.2, 0.59, 0.85, 0.1))
            }
        }
    }
    property Window chartsWindow: Window {
        width: 1480; height: 320
        visible: true
        color: "#2b3033"
        Charts.ChartView {
            anchors.fill: parent
            antialiasing: true
            legend.visible: false
            backgroundColor: "#363636"
            Charts.ValueAxis { id: floorX; tickCount: 7 }
            Charts.ValueAxis { id: floorY; min: 0; max: 100; tickCount: 3 }
            Charts.LineSeries { id: floorLine; axisX: floorX; axisY: floorY; color: "white"; width: 1.5 }
            Charts.AreaSeries {
                axisX: floorX; axisY: floorY
                color: Qt.rgba(0.2, 0.59, 0.85, 0.1)
                upperSeries: Charts.LineSeries { id: floorUpper }
            }
        }
    }
}
