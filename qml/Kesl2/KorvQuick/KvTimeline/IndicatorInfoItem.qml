import QtQuick 2.15

// One entry of the hover cursor's tip: a dot in the entry's colour and its name.
Row {
    id: root
    property string name: ""
    property color dotColor: "#ffffff"
    property string fontFamily: ""

    spacing: 4
    height: label.implicitHeight

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 5
        height: 5
        radius: 2.5
        color: root.dotColor
    }
    Text {
        id: label
        text: root.name
        color: "#ffffff"
        font.pixelSize: 11
        font.family: root.fontFamily
        textFormat: Text.PlainText
    }
}
