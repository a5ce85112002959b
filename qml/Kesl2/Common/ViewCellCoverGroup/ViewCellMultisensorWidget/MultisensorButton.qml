import QtQuick 2.15
import "../DisplayModes"

// The cell's multi-sensor display-mode button.
DisplayModeButton { kind: "multisensor" }
