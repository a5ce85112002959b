import QtQuick 2.15
import "../../../fonts"

// The day names over the grid's columns, Sunday first.
Item {
    id: root

    property real cellWidth: 100
    property color textColor: "#9e9e9e"
    readonly property var names: [qsTr("Sun"), qsTr("Mon"), qsTr("Tue"), qsTr("Wed"), qsTr("Thu"), qsTr("Fri"),
                                  qsTr("Sat")]

    Repeater {
        model: root.names
        Text {
            objectName: "scheduleDay" + index
            x: index * (root.cellWidth + 1)
            width: root.cellWidth
            height: root.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: modelData
            color: root.textColor
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }
}
