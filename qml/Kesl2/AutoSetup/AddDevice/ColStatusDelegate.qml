import QtQuick 2.15
import "../../Common/Loading"
import "."

// A device's authorisation status: a busy mark while authorising, else an icon; a click on the
// icon of a device that failed, is disconnected or is offline opens the authorisation panel.
Item {
    id: cell
    property var table: null
    readonly property int status: styleData.value === undefined || styleData.value === null ? -1 : Number(styleData.value)
    readonly property string iconSource: status === DeviceStatusType.authSuccess ? "../../img/autosetup/icon_status_unlocked.svg"
                                         : status === DeviceStatusType.disconnected ? "../../img/autosetup/icon_status_disconnected.svg"
                                         : status === DeviceStatusType.authFail ? "../../img/autosetup/icon_status_locked.svg"
                                         : status === DeviceStatusType.unknowError ? "../../img/autosetup/icon_status_error.svg"
                                         : status === DeviceStatusType.offlineAuthed ? "../../img/autosetup/icon_status_offline.svg"
                                         : ""
    readonly property bool opensAuthorization: status === DeviceStatusType.authFail
                                               || status === DeviceStatusType.disconnected
                                               || status === DeviceStatusType.offlineAuthed

    Loader {
        objectName: "statusBusy"
        anchors.centerIn: parent
        active: cell.status === DeviceStatusType.authorizing
        sourceComponent: Loading { radius: 9; width: 18; height: 18; Component.onCompleted: start() }
    }
    Image {
        objectName: "statusIcon"
        anchors.centerIn: parent
        width: 20
        height: 20
        sourceSize: Qt.size(20, 20)
        visible: String(source) !== ""
        source: cell.iconSource
        MouseArea {
            objectName: "statusIconArea"
            anchors.fill: parent
            enabled: cell.opensAuthorization
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: cell.table.openAuthorizePanel()
        }
    }
}
