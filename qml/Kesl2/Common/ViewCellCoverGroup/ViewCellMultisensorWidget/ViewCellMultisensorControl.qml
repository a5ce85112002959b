import QtQuick 2.15
import "../DisplayModes"

// The multi-sensor button of a cell with its pop-up of display modes. The plain panorama has no
// name in the effects layer: the pop-up shows it as "1P".
DisplayModeControl {
    id: root

    property string multisensorLayoutName: ""

    signal setMultisensorLayoutScheme(string name, int cellNum, var cellRect, int panoramaIdx)

    kind: "multisensor"
    layoutName: multisensorLayoutName !== "" ? multisensorLayoutName : "1P"
    onSetLayoutScheme: root.setMultisensorLayoutScheme(name, cellNum, cellRect, originalIdx)
}
