import QtQuick 2.15
import "../../../../KorvQuick/KvTimeline"

// One recording interval: a bar with a faint white line along its top.
BaseDecorationItem {
    id: root

    // true when the intervals are a plain list of records
    property bool listVersionModel: false
    property color color: "#03abd2"
    property real radius: 3
    property color borderColor: "#ffffff"
    property real borderWidth: 0

    Rectangle {
        objectName: "intervalBar"
        anchors.fill: parent
        color: root.color
        radius: root.radius
        border.color: root.borderColor
        border.width: root.borderWidth
    }
    Rectangle {
        x: 1
        width: Math.max(0, parent.width - 2)
        height: 1
        color: "#ffffff"
        opacity: 0.3
    }
}
