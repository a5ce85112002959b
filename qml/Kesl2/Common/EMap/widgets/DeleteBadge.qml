import QtQuick 2.15

// The badge that removes a map item in edit mode, shown while the pointer is on the item or on it;
// the item makes it when it first enters edit mode.
Rectangle {
    id: badge
    objectName: "deleteBadge"
    x: parent.width - 8
    y: -8
    z: 3
    width: 16
    height: 16
    radius: 8
    color: "#e5484d"
    visible: parent.editMode && (parent.containsMouse || badgeArea.containsMouse)
    Text {
        anchors.centerIn: parent
        text: "\u00d7"
        color: "white"
        font.pixelSize: 14
    }
    MouseArea {
        id: badgeArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: badge.parent.killSelf(badge.parent)
    }
}
