pragma Singleton
import QtQuick 2.15

// Windows of the other screens; the screen-window feature fills in their creation.
QtObject {
    property var screenWindows: []
    property var appWindow: null
    property var mainPanel: null
}
