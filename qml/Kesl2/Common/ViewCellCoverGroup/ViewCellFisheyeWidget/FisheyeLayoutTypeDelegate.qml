import QtQuick 2.15
import "../DisplayModes"

// One group of fisheye display modes in the pop-up.
DisplayModeGroupDelegate { kind: "fisheye" }
