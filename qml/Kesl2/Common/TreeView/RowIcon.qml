import QtQuick 2.15

// A tree row's 24-pixel icon, centred in the row's height.
Image {
    width: 24
    height: 24
    anchors.verticalCenter: parent.verticalCenter
    sourceSize: Qt.size(24, 24)
}
