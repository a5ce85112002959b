import QtQuick 2.15

// What a gallery without snapshots shows.
Rectangle {
    objectName: "galleryNoImage"
    color: "#000000"
    Image {
        anchors.centerIn: parent
        width: Math.min(parent.width * 0.6, 160)
        height: width * 3 / 4
        sourceSize: Qt.size(160, 120)
        source: "../../../../img/illustration_alarm_notify_no_image.svg"
    }
}
