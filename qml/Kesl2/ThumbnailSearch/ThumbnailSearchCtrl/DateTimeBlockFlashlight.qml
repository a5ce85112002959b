import QtQuick 2.15

// A short highlight over a field that has just changed; visible only while it runs.
Rectangle {
    id: root

    readonly property bool running: anim.running

    function flash() { anim.restart() }

    color: "#99d6ff"
    opacity: 0
    visible: anim.running

    SequentialAnimation {
        id: anim
        NumberAnimation { target: root; property: "opacity"; from: 0; to: 0.25; duration: 250 }
        NumberAnimation { target: root; property: "opacity"; to: 0; duration: 250 }
    }
}
