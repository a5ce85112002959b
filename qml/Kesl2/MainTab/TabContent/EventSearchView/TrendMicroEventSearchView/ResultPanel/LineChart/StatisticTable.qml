import QtQuick 2.15

// The column of totals at the left of the trend chart: a label per drawn event type ([{ name,
// color, total }]), thin lines between them.
Rectangle {
    id: root

    property var statistics: []
    readonly property alias labels: repeater

    color: "#2b2d30"

    Column {
        width: parent.width
        Repeater {
            id: repeater
            model: root.statistics
            Column {
                width: root.width
                Rectangle {
                    objectName: "statisticSeparator"
                    width: parent.width
                    height: index > 0 ? 1 : 0
                    visible: index > 0
                    color: "#3a3e42"
                }
                StatisticLabel {
                    objectName: "statisticLabel"
                    width: parent.width
                    name: modelData.name
                    color: modelData.color
                    total: modelData.total
                }
            }
        }
    }
}
