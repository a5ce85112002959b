import QtQuick 2.15
import "../ResultTableViewer"

// A device list in the result tables' look: cells show their values as they are.
ResultTableViewer {
    logic: QtObject {
        function getDisplayText(role, value) { return String(value) }
    }
}
