import QtQuick 2.15
import "../../fonts"
import "../InputBox"

// A labelled box of the NAS server form; Enter in it asks the form to connect.
Row {
    id: root

    property alias label: caption.text
    property alias box: input
    property alias text: input.text
    property alias regExp: input.regExp
    property alias passwordMask: input.passwordMask
    property alias boxObjectName: input.objectName
    property real boxWidth: 190

    signal enterPressed()

    spacing: 10

    Text {
        id: caption
        width: 100
        anchors.verticalCenter: parent.verticalCenter
        color: "#c5c5c5"
        wrapMode: Text.WordWrap
        font.family: RobotoRegular.name
        font.pixelSize: 13
    }
    InputBox {
        id: input
        width: root.boxWidth
        leaveFocusWhenAccepted: false
        onEnterPressed: root.enterPressed()
    }
}
