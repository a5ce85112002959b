import QtQuick 2.15
import QtCharts 2.3 as Charts
import "qrc:/Kesl2/KorvQuick/KvChartView"

// The line chart of the chart suites, with its two axes: hours 0..10 and counts 0..100.
KvLineChart {
    property alias hours: hours
    property alias counts: counts
    width: 800
    height: 500
    Charts.ValueAxis { id: hours; min: 0; max: 10; labelsColor: "#c5cace" }
    Charts.ValueAxis { id: counts; min: 0; max: 100; labelsColor: "#c5cace" }
}
