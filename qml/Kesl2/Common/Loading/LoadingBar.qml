import QtQuick 2.15
import KExtension.Preferences 1.0

// A thin bar with a block sliding across while work of unknown length runs; still when hidden.
Rectangle {
    id: root
    property color barColor: (Preferences.settings.style && Preferences.settings.style.common
                              && Preferences.settings.style.common.globalColor) || "#1c8cd4"
    property int cycleDuration: 1200

    height: 3
    color: "#33ffffff"
    clip: true

    Rectangle {
        id: block
        width: root.width / 4
        height: root.height
        color: root.barColor
        NumberAnimation on x {
            from: -block.width
            to: root.width
            duration: root.cycleDuration
            loops: Animation.Infinite
            running: root.visible
        }
    }
}
