import QtQuick 2.15
import "../../../Common/CheckBox"
import "../../../Common/Label"

// Which analytics areas the set-up shows over the video: the exclusive areas and the area people
// are detected in (both at start).
Rectangle {
    id: root

    readonly property alias showExclusiveArea: exclusive.checked
    readonly property alias showHumanDetectionArea: human.checked

    width: 220
    height: column.implicitHeight + 24
    color: "#2a2d31"
    radius: 3

    Column {
        id: column
        x: 12
        y: 12
        width: root.width - 24
        spacing: 8
        Label {
            objectName: "customPropertiesTitle"
            text: qsTr("Custom properties")
            color: "#ffffff"
            width: parent.width
        }
        CheckBox {
            id: exclusive
            objectName: "exclusiveAreaCheckBox"
            text: qsTr("Exclusive area")
            checked: true
        }
        CheckBox {
            id: human
            objectName: "humanDetectionAreaCheckBox"
            text: qsTr("People detection area")
            checked: true
        }
    }
}
