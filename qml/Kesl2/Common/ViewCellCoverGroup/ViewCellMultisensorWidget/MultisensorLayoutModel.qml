import QtQuick 2.15
import "../DisplayModes"

// The multi-sensor display modes by group: "PanoramaAndRegion" and "Combined".
DisplayModeModel { kind: "multisensor" }
