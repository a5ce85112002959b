import QtQuick 2.15

// The flash of a cell that has just been given a camera: white at opacityOnAdded, fading out.
Rectangle {
    id: root
    objectName: "addedEffectCover"

    readonly property real opacityOnAdded: 0.15

    signal finished()

    function start() {
        fade.stop()
        root.opacity = opacityOnAdded
        fade.start()
    }

    function stop() {
        fade.stop()
        root.opacity = 0
    }

    color: "#ffffff"
    opacity: 0

    NumberAnimation {
        id: fade
        objectName: "addedEffectFade"
        target: root
        property: "opacity"
        to: 0
        duration: 300
        onFinished: root.finished()
    }
}
