import QtQuick 2.15
import "../../fonts"

// A warning mark and its text, on the panel's own background; shown until hidden.
Row {
    id: root

    property alias text: label.text

    function show(message) {
        label.text = message
        visible = true
    }
    function hide() { visible = false }

    objectName: "scheduleWarningTip"
    visible: false
    spacing: 6

    Image {
        width: 20
        height: 20
        sourceSize: Qt.size(20, 20)
        anchors.verticalCenter: parent.verticalCenter
        source: "../../img/icon_global_warning.svg"
    }
    Text {
        id: label
        objectName: "scheduleWarningText"
        anchors.verticalCenter: parent.verticalCenter
        color: "#f5b800"
        font.family: RobotoRegular.name
        font.pixelSize: 13
    }
}
