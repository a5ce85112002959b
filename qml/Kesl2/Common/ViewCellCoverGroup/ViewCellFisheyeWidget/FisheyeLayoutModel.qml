import QtQuick 2.15
import "../DisplayModes"

// The fisheye display modes by group, without those the lens's mounting cannot show.
DisplayModeModel { kind: "fisheye" }
