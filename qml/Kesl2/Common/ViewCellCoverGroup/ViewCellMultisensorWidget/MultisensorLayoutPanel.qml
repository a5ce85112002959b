import QtQuick 2.15
import "../DisplayModes"

// The pop-up of multi-sensor display modes under the button.
DisplayModePanel { kind: "multisensor" }
