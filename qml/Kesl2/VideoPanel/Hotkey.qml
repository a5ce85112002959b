pragma Singleton
import QtQuick 2.15

// The key sequences of the video area that menus also show as text.
QtObject {
    readonly property string digitalZoom: "Ctrl+Shift+Z"
    readonly property string snapshot: "Ctrl+Shift+C"
    readonly property string bookmark: "Ctrl+Shift+B"
    readonly property string syncPlay: "Ctrl+Shift+S"
}
