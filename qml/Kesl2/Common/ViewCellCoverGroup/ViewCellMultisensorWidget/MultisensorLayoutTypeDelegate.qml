import QtQuick 2.15
import "../DisplayModes"

// One group of multi-sensor display modes in the pop-up.
DisplayModeGroupDelegate { kind: "multisensor" }
