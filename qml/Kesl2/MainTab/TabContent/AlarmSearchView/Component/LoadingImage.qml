import QtQuick 2.15
import "../../../../Common/Loading"

// A snapshot not yet loaded.
Rectangle {
    objectName: "galleryLoading"
    color: "#000000"
    Loading {
        anchors.centerIn: parent
        radius: Math.min(20, parent.height / 4)
        onVisibleChanged: visible ? start() : stop()
        Component.onCompleted: if (visible) start()
    }
}
