import QtQuick 2.15
import "../../../../Common/CheckBox"

// A check box of the analysis page, its row lit while the pointer is on it.
Item {
    id: root

    property alias checked: box.checked
    property alias text: box.text
    property alias textColor: box.textColor
    property string eventType: ""
    property color hoveredColor: "#1affffff"
    readonly property bool hovered: box.hovered

    signal clicked()

    Rectangle {
        anchors.fill: parent
        color: root.hovered ? root.hoveredColor : "transparent"
    }
    CheckBox {
        id: box
        objectName: "eventCheckBox"
        anchors.verticalCenter: parent.verticalCenter
        width: root.width
        textSize: 14
        onClicked: root.clicked()
    }
}
