import QtQuick 2.15
import "../../fonts"
import "../../Common/Loading"
import "."

// One device of the batch authorisation list: its address, its MAC and its mark (busy while
// authorising, a tick that drops in once accepted, the status icon of a failure).
Item {
    id: row
    objectName: "batchDeviceRow"

    readonly property int status: statusRole === undefined ? -1 : Number(statusRole)
    readonly property string failureIcon: status === DeviceStatusType.authFail ? "../../img/autosetup/icon_status_locked.svg"
                                          : status === DeviceStatusType.disconnected ? "../../img/autosetup/icon_status_disconnected.svg"
                                          : status === DeviceStatusType.unknowError ? "../../img/autosetup/icon_status_error.svg"
                                          : ""
    readonly property bool accepted: status === DeviceStatusType.authSuccess || status === DeviceStatusType.offlineAuthed

    Column {
        anchors.verticalCenter: parent.verticalCenter
        x: 8
        width: parent.width - 44
        spacing: 2
        Text {
            objectName: "batchDeviceIp"
            width: parent.width
            text: ipRole
            color: "white"
            elide: Text.ElideRight
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        Text {
            objectName: "batchDeviceMac"
            width: parent.width
            text: macRole
            color: "#a0a0a0"
            elide: Text.ElideRight
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }
    Item {
        id: mark
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        Loader {
            objectName: "batchDeviceBusy"
            anchors.centerIn: parent
            active: row.status === DeviceStatusType.authorizing
            sourceComponent: Loading { radius: 9; width: 18; height: 18; Component.onCompleted: start() }
        }
        Image {
            objectName: "batchDeviceFailure"
            anchors.fill: parent
            sourceSize: Qt.size(20, 20)
            visible: row.failureIcon !== ""
            source: row.failureIcon
        }
        Image {
            id: tick
            objectName: "batchDeviceTick"
            width: 20
            height: 20
            sourceSize: Qt.size(20, 20)
            visible: row.accepted
            source: "../../img/autosetup/icon_batch_authorized.svg"
            onVisibleChanged: if (visible) drop.restart()
            NumberAnimation {
                id: drop
                target: tick
                property: "y"
                from: -20
                to: 0
                duration: 500
                easing.type: Easing.OutBack
            }
        }
    }
}
