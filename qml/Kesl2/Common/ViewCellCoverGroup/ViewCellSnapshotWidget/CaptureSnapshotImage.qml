import QtQuick 2.15

// The picture of a saved snapshot under a black layer at half opacity, with its status icon.
Image {
    id: root
    objectName: "captureSnapshotImage"

    property int transitionDutaion: 500
    readonly property bool folderCanBeOpened: status.folderIsReady

    function displayCaptureSuccessAnimation() { status.showCaptureDoneAnimation() }
    function reset() { status.reset() }

    cache: false
    asynchronous: false
    fillMode: Image.PreserveAspectCrop

    Rectangle {
        objectName: "captureSnapshotLayer"
        anchors.fill: parent
        color: "#000000"
        opacity: 0.5
    }
    CaptureSnapshotStatus {
        id: status
        anchors.centerIn: parent
        transitionDutaion: root.transitionDutaion
    }
}
