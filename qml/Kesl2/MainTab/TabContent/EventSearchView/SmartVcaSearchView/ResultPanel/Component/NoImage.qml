import QtQuick 2.15

// What a grid cell shows when its event has no picture.
Rectangle {
    color: "#24272a"
    Image {
        objectName: "noImagePicture"
        anchors.centerIn: parent
        width: Math.min(96, parent.width * 0.5)
        height: width * 0.75
        fillMode: Image.PreserveAspectFit
        source: "../../../../../../img/event_search/no_image.svg"
    }
}
