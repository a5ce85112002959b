import QtQuick 2.15
import "../DisplayModes"

// One fisheye display mode in the pop-up: its picture over its name.
DisplayModeItemDelegate { kind: "fisheye" }
