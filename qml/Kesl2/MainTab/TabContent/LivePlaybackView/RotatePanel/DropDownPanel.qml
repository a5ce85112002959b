import QtQuick 2.15

// A panel that drops down onto its parent (the anchor): closed it is unloaded and sits just above
// the anchor; openPanel() loads it and slides it down in 200 ms, after which `fullyOpened` is
// true; closePanel() slides it back up and unloads it. The anchor clips what sticks out.
//
//     DropDownPanel { id: drop; sourceComponent: Rectangle { color: "gray" } }   // drop.openPanel()
Loader {
    id: root

    property int duration: 200
    readonly property bool fullyOpened: core.fully

    signal closed()

    function openPanel() {
        if (active && !core.closing)
            return
        core.closing = false
        slide.stop()
        active = true
        slide.from = y
        slide.to = 0
        slide.start()
    }
    function closePanel() {
        if (!active || core.closing)
            return
        core.closing = true
        core.fully = false
        slide.stop()
        slide.from = y
        slide.to = -height
        slide.start()
    }

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    y: -height
    active: false

    QtObject {
        id: core
        property bool fully: false
        property bool closing: false
    }
    NumberAnimation {
        id: slide
        target: root
        property: "y"
        duration: root.duration
        easing.type: Easing.OutQuad
        onFinished: {
            if (core.closing) {
                core.closing = false
                root.active = false
                root.closed()
            } else {
                core.fully = true
            }
        }
    }
}
