import QtQuick 2.15
import "../../fonts"
import "../../Common/Button"

// Asks before devices that appear offline are added: "Add anyway" goes on, Cancel only hides.
Rectangle {
    id: dlg
    objectName: "addOfflineCamWarningDialog"

    signal addAnyway()

    function open() { visible = true }
    function close() { visible = false }

    visible: false
    width: 420
    height: 170
    radius: 2
    color: "#33393d"

    Image {
        x: 24
        y: 24
        width: 36
        height: 36
        sourceSize: Qt.size(36, 36)
        source: "../../img/icon_global_warning_yellow_big.svg"
    }
    Text {
        objectName: "offlineWarningText"
        x: 76
        y: 24
        width: dlg.width - x - 24
        wrapMode: Text.WordWrap
        text: qsTr("Some devices appear to be offline.\nAre you sure you still want to add those devices?")
        color: "white"
        font.family: RobotoRegular.name
        font.pixelSize: 14
        lineHeight: 1.3
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        spacing: 6
        TextButton {
            objectName: "btnAddAnyway"
            minWidth: 100
            text: qsTr("Add anyway")
            onClicked: {
                dlg.close()
                dlg.addAnyway()
            }
        }
        TextButton {
            objectName: "btnOfflineCancel"
            minWidth: 90
            text: qsTr("Cancel")
            buttonColor: "transparent"
            borderWidth: 1
            borderColor: "#999999"
            onClicked: dlg.close()
        }
    }
}
