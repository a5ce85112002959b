import QtQuick 2.15
import "../../fonts"
import "../Loading"

// One row of the NAS lists: an icon, a name (and a line under it), a spinner while the row is
// being opened and a small warning mark when opening it failed. state: "" | "opening" | "warning".
Rectangle {
    id: row

    property alias iconSource: icon.source
    property string name: ""
    property string subText: ""
    readonly property alias hovered: area.containsMouse

    signal clicked()

    height: subText === "" ? 36 : 50
    color: hovered ? "#3a3f44" : "transparent"

    Image {
        id: icon
        objectName: "nasRowIcon"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        sourceSize: Qt.size(24, 24)
    }
    Column {
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: marks.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        Text {
            objectName: "nasRowName"
            width: parent.width
            text: row.name
            color: "#e6e6e6"
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        Text {
            objectName: "nasRowSubText"
            width: parent.width
            visible: row.subText !== ""
            text: row.subText
            color: "#8a8f94"
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }
    Item {
        id: marks
        width: 20
        height: 20
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        LoadingSmall {
            objectName: "nasRowBusy"
            anchors.centerIn: parent
            visible: row.state === "opening"
        }
        Image {
            objectName: "nasRowWarning"
            anchors.centerIn: parent
            width: 16
            height: 16
            sourceSize: Qt.size(16, 16)
            source: "../../img/storage/icon_warning_small.svg"
            visible: row.state === "warning"
        }
    }
    MouseArea {
        id: area
        objectName: "nasRowArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.clicked()
    }
}
