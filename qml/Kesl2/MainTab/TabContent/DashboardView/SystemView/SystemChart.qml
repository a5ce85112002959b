import QtQuick 2.15
import "../../../../KorvQuick/KvVChartView"
import "../../../../fonts"
import ".."

// One resource of the selected station over the last minute: on every refresh of the monitor the
// row's usage list (percentages, oldest first, one a second) becomes the white line and the area
// under it, the newest value at the right ("0s"); the last value shows as the current one, and at
// the row's threshold the line turns yellow and the warning mark shows.
Rectangle {
    id: root

    property QtObject viewModel: null
    property string title: ""
    property string subtitle: ""
    property int type: SystemResourceType.cpu
    property real threshold: 100
    property var usageList: []

    property real current: 0
    readonly property bool overThreshold: current >= threshold
    readonly property string currentText: (type === SystemResourceType.network ? current.toFixed(2)
                                                                               : String(Math.round(current))) + "%"
    readonly property color lineColor: overThreshold ? Qt.rgba(0.94, 0.76, 0.05, 1) : "white"
    readonly property alias chart: chart
    property QtObject lineSeries: null
    property QtObject areaSeries: null

    color: "#24272a"
    height: 210

    // The newest value is now, at the axis' end ("0s"), and each older one a second before it: a
    // history shorter than the minute starts part-way along, and the area under it rises from the
    // axis there rather than from the axis' start.
    function refresh() {
        var list = usageList || []
        var last = chart.axisX.max
        var first = Math.max(0, list.length - (last - chart.axisX.min + 1))
        var points = []
        for (var i = first; i < list.length; ++i)
            points.push([last - (list.length - 1 - i), Number(list[i])])
        current = list.length > 0 ? Number(list[list.length - 1]) : 0
        lineSeries.color = lineColor
        lineSeries.data = points
        areaSeries.data = points.length > 0 && points[0][0] > chart.axisX.min ? [[points[0][0], 0]].concat(points)
                                                                               : points
        chart.requestPaint()
    }

    Connections {
        target: root.viewModel
        function onSystemResourceChanged() { root.refresh() }
    }

    Text {
        id: titleLabel
        objectName: "chartTitle"
        x: 12
        y: 10
        textFormat: Text.PlainText
        color: "#e6e6e6"
        font.family: RobotoMedium.name
        font.pixelSize: 14
        text: root.title
    }
    Text {
        objectName: "chartSubtitle"
        anchors.left: titleLabel.right
        anchors.leftMargin: 8
        anchors.baseline: titleLabel.baseline
        textFormat: Text.PlainText
        color: "#8a8f94"
        font.family: RobotoRegular.name
        font.pixelSize: 12
        text: root.subtitle
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 8
        spacing: 6
        Image {
            objectName: "chartWarning"
            visible: root.overThreshold
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            sourceSize: Qt.size(16, 16)
            source: "../../../../img/icon_dashboard_warning.svg"
        }
        Text {
            objectName: "chartCurrent"
            color: root.overThreshold ? Qt.rgba(0.94, 0.76, 0.05, 1) : "#ffffff"
            font.family: RobotoMedium.name
            font.pixelSize: 16
            text: root.currentText
        }
    }
    LineChartView {
        id: chart
        objectName: "resourceChart"
        x: 0
        y: 30
        canvasWidth: Math.max(1, root.width)
        canvasHeight: Math.max(1, root.height - 40)
        backgroundColor: "transparent"
        plotAreaColor: "transparent"
        plotAreaPadding: 20
        gridColor: Qt.rgba(1, 1, 1, 0.07)
        axisX: ValueAxis { min: 0; max: 59; tickCount: 7; showLabel: false; showAxis: false }
        axisY: ValueAxis { min: 0; max: 100; tickCount: 3; showLabel: false; showAxis: false }
    }
    Text {
        objectName: "chartCaptionTop"
        x: 4
        y: chart.y + 4
        color: "#8a8f94"
        font.pixelSize: 10
        text: "100%"
    }
    Text {
        objectName: "chartCaptionStart"
        x: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        color: "#8a8f94"
        font.pixelSize: 10
        text: "60s"
    }
    Text {
        objectName: "chartCaptionEnd"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
        color: "#8a8f94"
        font.pixelSize: 10
        text: "0s"
    }

    Component.onCompleted: {
        lineSeries = chart.addLineSeries("usage", "white", 1.5, false)
        areaSeries = chart.addAreaSeries("usageArea", Qt.rgba(0.2, 0.59, 0.85, 0.1))
    }
}
