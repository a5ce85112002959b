import QtQuick 2.15
import "."

// Where the picture of dragged devices lives: above everything in its parent, following the
// pointer (x, y in the parent) with a small offset, shown only while a drag is on.
Item {
    id: root

    property bool active: false
    property point pointer: Qt.point(0, 0)
    property alias device: picture

    anchors.fill: parent
    z: 1000
    visible: active

    DragNDropDevice {
        id: picture
        objectName: "dragPicture"
        x: root.pointer.x + 12
        y: root.pointer.y + 12
    }
}
