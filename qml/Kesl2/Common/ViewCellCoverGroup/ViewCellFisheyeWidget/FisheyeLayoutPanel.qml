import QtQuick 2.15
import "../DisplayModes"

// The pop-up of fisheye display modes under the button.
DisplayModePanel { kind: "fisheye" }
