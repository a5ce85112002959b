import QtQuick 2.15
import "../DisplayModes"

// The cell's fisheye display-mode button.
DisplayModeButton { kind: "fisheye" }
