import QtQuick 2.15
import "../../../../fonts"
import ".."

// One system error: the camera or station icon, the error's name, the device that raised it and
// when (local time), with a divider under it unless it is the last row.
Item {
    id: root

    property int category: SystemErrorCategoryType.server
    property string errorName: ""
    property string deviceName: ""
    property var timestamp: 0
    property bool last: false
    readonly property string timeText: Qt.formatDateTime(new Date(Number(timestamp)), "yyyy/MM/dd hh:mm:ss")

    height: 56

    Image {
        id: icon
        objectName: "errorIcon"
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        sourceSize: Qt.size(24, 24)
        source: root.category === SystemErrorCategoryType.camera ? "../../../../img/icon_global_camera.svg"
                                                                 : "../../../../img/icon_global_Station_settings.svg"
    }
    Column {
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "errorName"
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: "#e6e6e6"
            font.family: RobotoRegular.name
            font.pixelSize: 13
            text: root.errorName
        }
        Row {
            width: parent.width
            spacing: 8
            Text {
                objectName: "errorDevice"
                width: parent.width - timeLabel.width - parent.spacing
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: "#8a8f94"
                font.family: RobotoRegular.name
                font.pixelSize: 12
                text: root.deviceName
            }
            Text {
                id: timeLabel
                objectName: "errorTime"
                color: "#8a8f94"
                font.family: RobotoRegular.name
                font.pixelSize: 12
                text: root.timeText
            }
        }
    }
    Rectangle {
        objectName: "errorDivider"
        visible: !root.last
        anchors.bottom: parent.bottom
        x: 12
        width: parent.width - 24
        height: 1
        color: "#3a3f44"
    }
}
