import QtQuick 2.15
import "."

// The hover cursor: a thin line (or the given picture) under the mouse and, above it, a dark tip
// with the time at the cursor's centre and one entry per record of infoModel (nameRole, colorRole),
// wrapped at maxTipContentWidth.
Item {
    id: root
    property url source: ""
    property string timeText: ""
    property var infoModel: null
    property string fontFamily: ""
    property real maxTipContentWidth: 200

    width: 11
    visible: false

    Rectangle {
        objectName: "hoverLine"
        visible: root.source == ""
        x: (root.width - width) / 2
        width: 1
        height: root.height
        color: "#fcfcfc"
    }
    Image {
        visible: root.source != ""
        anchors.fill: parent
        source: root.source
    }

    Rectangle {
        id: tip
        objectName: "hoverTip"
        readonly property real padding: 6
        color: "#1a1d1f"
        radius: 4
        width: Math.max(timeLabel.implicitWidth, entries.width) + 2 * padding
        height: content.height + 2 * padding
        x: (root.width - width) / 2
        y: -height - 4

        Column {
            id: content
            x: tip.padding
            y: tip.padding
            spacing: 3
            Text {
                id: timeLabel
                objectName: "hoverTime"
                text: root.timeText
                color: "#ffffff"
                font.pixelSize: 11
                font.family: root.fontFamily
            }
            Flow {
                id: entries
                objectName: "hoverEntries"
                spacing: 8
                width: Math.min(root.maxTipContentWidth, oneLineWidth())
                visible: infoRepeater.count > 0

                function oneLineWidth() {
                    var total = 0
                    for (var i = 0; i < infoRepeater.count; ++i) {
                        var item = infoRepeater.itemAt(i)
                        if (item)
                            total += item.implicitWidth + (i > 0 ? spacing : 0)
                    }
                    return total
                }

                Repeater {
                    id: infoRepeater
                    model: root.infoModel
                    delegate: IndicatorInfoItem {
                        name: nameRole
                        dotColor: colorRole
                        fontFamily: root.fontFamily
                    }
                }
            }
        }
    }
}
