import QtQuick 2.15
import "../../../fonts"
import "ScheduleMath.js" as M

// The hour labels left of the grid, "00:00" to "24:00", each centred on its line.
Item {
    id: root

    property real cellHeight: 20
    property color textColor: "#9e9e9e"

    Repeater {
        model: M.hourCount + 1
        Text {
            objectName: "scheduleHour" + index
            anchors.right: parent.right
            anchors.rightMargin: 6
            y: index * (root.cellHeight + 1) - height / 2
            text: M.clockText(index)
            color: root.textColor
            font.family: RobotoRegular.name
            font.pixelSize: 11
        }
    }
}
