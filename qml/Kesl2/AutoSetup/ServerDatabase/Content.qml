import QtQuick 2.15
import "../../fonts"
import "../../ConfigCommon"
import "../../Common/Tooltip"
import "../../ServerDatabasePath"
import ".."

// The first-time database path: the server's volumes to choose from, Next sends the chosen folder
// to the server, "Close application" gives up. A refused folder shows why beside the buttons.
Rectangle {
    id: content

    readonly property alias logic: logic
    readonly property alias volumeList: volumes

    signal finish()
    signal cancel()

    color: "#1b1c1f"

    // the server's answer: it took the folder, or the tip says why not
    DatabaseSettingDialogLogic {
        id: logic
        objectName: "databasePathLogic"
        path: volumes.serverDatabasePath
        onFinished: content.finish()
    }

    MouseArea {
        objectName: "databasePathBackground"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    Headline {
        id: headline
        objectName: "databasePathHeadline"
        width: parent.width
        headlineText: qsTr("Set up database")
        onAutoSetupClosed: content.cancel()
    }

    Text {
        id: label
        objectName: "databasePathLabel"
        x: Math.round(content.width * 0.1)
        y: headline.height + 60
        text: qsTr("Setup a database path is required at the first time before starting")
        color: "white"
        font.family: RobotoRegular.name
        font.pixelSize: 18
    }

    VolumeListView {
        id: volumes
        objectName: "volumeListView"
        x: label.x
        y: label.y + 50
        width: content.width - 2 * x
        height: Math.max(160, content.height - y - 140)
        volumeModel: typeof RecordingManagementPlugin !== "undefined" && RecordingManagementPlugin
                     ? RecordingManagementPlugin.getVolumeModel() : null
        onChosen: logic.warningText = ""
    }

    CommandButtons {
        id: buttons
        objectName: "databasePathButtons"
        x: label.x
        y: volumes.y + volumes.height + 30
        height: 30
        applyButtonText: qsTr("Next")
        applyButtonObjName: "btnDatabaseNext"
        cancelButtonText: qsTr("Close application")
        cancelButtonObjName: "btnCloseApplication"
        applyButtonEnabled: logic.applyEnabled
        cancelButtonEnabled: true
        loading: logic.busy
        onApply: logic.apply()
        onCancel: content.cancel()
    }

    LightWarningTip {
        id: failureTip
        objectName: "databasePathFailureTip"
        arrowX: buttons.x + buttons.width + 6
        arrowY: buttons.y + buttons.height / 2
        enableAutoDisappear: false
        visible: logic.warningText !== ""
        text: logic.warningText
        z: 5
    }
}
