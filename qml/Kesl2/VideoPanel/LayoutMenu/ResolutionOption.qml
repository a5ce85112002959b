import QtQuick 2.15
import "../../fonts"

// One row of the stream menu: a check mark, the entry's text (bold for the stream the automatic
// choice took) and the stream's size as a tooltip.
Rectangle {
    id: row

    property string text: ""
    property string tooltip: ""
    property bool checked: false
    property bool bold: false
    readonly property real contentWidth: 40 + label.implicitWidth + 30
    readonly property bool hovered: area.containsMouse

    signal clicked()

    height: 30
    color: area.containsMouse ? "#1a000000" : "#f6f6f6"

    Image {
        objectName: "resolutionCheck"
        visible: row.checked
        width: 16
        height: 16
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        source: "../../img/btn_global_comboBox_selected.svg"
    }
    Text {
        id: label
        objectName: "resolutionText"
        x: 40
        anchors.verticalCenter: parent.verticalCenter
        text: row.text
        textFormat: Text.PlainText
        color: "#616161"
        font.family: RobotoRegular.name
        font.pixelSize: 14
        font.bold: row.bold
    }
    // The stream's size, shown while the pointer rests on the row.
    Rectangle {
        objectName: "resolutionTooltip"
        visible: area.containsMouse && row.tooltip !== ""
        x: label.x
        y: row.height
        z: 1
        width: tip.implicitWidth + 12
        height: tip.implicitHeight + 6
        color: "#ffffff"
        border.color: "#d9d9d9"
        Text {
            id: tip
            anchors.centerIn: parent
            text: row.tooltip
            textFormat: Text.PlainText
            color: "#616161"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.clicked()
    }
}
