import QtQuick 2.15
import "../DisplayModes"

// The fisheye button of a cell with its pop-up of display modes.
DisplayModeControl { kind: "fisheye" }
