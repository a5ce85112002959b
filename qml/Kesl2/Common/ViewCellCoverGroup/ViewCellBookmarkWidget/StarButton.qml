import QtQuick 2.15

// The star that bookmarks the time a playback cell shows. A click plays the blink: the star turns
// yellow while it shrinks from twice its size, holds, then fades back to white.
Item {
    id: root

    readonly property color normalColor: "#ffffff"
    readonly property color blinkColor: "#f4f644"
    readonly property color disabledColor: "#737373"
    readonly property alias hovered: area.containsMouse
    readonly property bool blinking: blink.running

    signal clicked()
    signal blinkHeld()

    function playBlink() { blink.restart() }

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
    }
    Text {
        id: star
        objectName: "starGlyph"
        anchors.centerIn: parent
        text: "\u2605"
        font.pixelSize: 24
        color: root.enabled ? root.normalColor : root.disabledColor
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
    ToolTipText {
        visible: area.containsMouse
        text: qsTr("Bookmark current time")
    }

    SequentialAnimation {
        id: blink
        ParallelAnimation {
            ColorAnimation { target: star; property: "color"; to: root.blinkColor; duration: 0 }
            NumberAnimation { target: star; property: "scale"; from: 2; to: 1; duration: 150 }
        }
        PauseAnimation { duration: 850 }
        ScriptAction { script: root.blinkHeld() }
        ColorAnimation { target: star; property: "color"; to: root.normalColor; duration: 1000 }
        onStopped: star.color = Qt.binding(function () { return root.enabled ? root.normalColor : root.disabledColor })
    }
}
