import QtQuick 2.15
import "../InputBox"
import "../../fonts"

// A template name: its label and a box of at most 256 characters.
Row {
    id: root

    property alias labelText: label.text
    property alias text: box.text
    property alias hintText: box.hintText
    property alias inputBox: box

    spacing: 12

    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Template name")
        color: "#cfd2d4"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    InputBox {
        id: box
        objectName: "scheduleTemplateName"
        width: 260
        height: 30
        hintText: qsTr("Schedule")
        inputBoxTxtInfo.maximumLength: 256
    }
}
