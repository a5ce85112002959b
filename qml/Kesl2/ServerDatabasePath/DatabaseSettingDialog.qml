import QtQuick 2.15
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import "../fonts"
import "../KorvQuick/KvPopupWindow"
import "../KorvQuick/KvButton"
import "../Common/Button"
import "../Common/InputBox"
import "../Common/Loading"
import "../Common/Storage/NewStorage"

// Asks for a new database folder when the server cannot use its own: the path is typed or chosen
// in the storage chooser (the dialog grows while the chooser is open), Apply sends it to the
// server, "Close application" gives up. The close button at the top right only closes the dialog.
KvPopupWindow {
    id: dlg
    objectName: "databaseSettingDialog"

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    readonly property alias logic: logic
    readonly property bool chooserOpen: chooserLoader.status === Loader.Ready
    readonly property color boxColor: (Preferences.settings.style && Preferences.settings.style.common
                                       && Preferences.settings.style.common.dialogBoxColor) || "#33393d"

    signal closeApplication()

    width: chooserOpen ? 768 : 455
    height: chooserOpen ? 527 : 303
    visible: false
    color: boxColor
    titleBar.color: boxColor

    function open() {
        if (hostWindow) {
            x = Math.round(hostWindow.x + (hostWindow.width - width) / 2)
            y = Math.round(hostWindow.y + (hostWindow.height - height) / 2)
        }
        slideState = "READY"
        show()
        raise()
        requestActivate()
        pathInput.forceActiveFocus()
    }

    DatabaseSettingDialogLogic {
        id: logic
        path: pathInput.text
        onFinished: dlg.close()
    }

    Item {
        id: page
        objectName: "databaseSettingPage"
        width: dlg.width
        height: dlg.height - dlg.titleBar.height
        visible: !dlg.chooserOpen

        Row {
            id: messageRow
            x: 40
            y: 10
            spacing: 15
            Image {
                id: warningIcon
                objectName: "databasePathWarningIcon"
                source: "../img/icon_global_warning_yellow_big.svg"
                width: 36
                height: 36
                sourceSize: Qt.size(36, 36)
            }
            Text {
                objectName: "databasePathMessage"
                width: page.width - 80 - warningIcon.width - messageRow.spacing
                text: qsTr("Failed to load database path. All of the data will not be stored. Set up a new path to resume or close the application.")
                color: "white"
                wrapMode: Text.WordWrap
                lineHeight: 1.4
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
        }

        Row {
            id: pathRow
            x: 40
            anchors.top: messageRow.bottom
            anchors.topMargin: 20
            spacing: 10
            Text {
                objectName: "databasePathLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Database path")
                color: "#c5c5c5"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
            InputBox {
                id: pathInput
                objectName: "databasePathInput"
                width: 235
                height: 30
                enabled: !logic.busy
                onInputAccept: logic.apply()
            }
            IconTextButton {
                id: folderBtn
                objectName: "btnDatabaseFolder"
                width: 30
                height: 30
                enabled: !logic.busy
                iconSource: "../img/btn_folder.svg"
                iconSourceSize: Qt.size(24, 24)
                onClicked: chooserLoader.open()
            }
        }

        Text {
            id: warningText
            objectName: "databasePathWarning"
            anchors.right: busy.visible ? busy.left : applyBtn.left
            anchors.rightMargin: 10
            anchors.verticalCenter: applyBtn.verticalCenter
            width: page.width - 40 - (page.width - (busy.visible ? busy.x : applyBtn.x)) - 10
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.WordWrap
            text: logic.warningText
            color: (Preferences.settings.style && Preferences.settings.style.common
                    && Preferences.settings.style.common.importantHintColorLight) || "#f8c066"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
        Loading {
            id: busy
            objectName: "databasePathBusy"
            radius: 10
            width: 20
            height: 20
            visible: logic.busy
            anchors.right: applyBtn.left
            anchors.rightMargin: 10
            anchors.verticalCenter: applyBtn.verticalCenter
        }
        TextButton {
            id: applyBtn
            objectName: "btnApply"
            height: 30
            minWidth: 90
            text: qsTr("Apply")
            enabled: logic.applyEnabled
            buttonColor: KvButtonAppearance.buttonColor
            anchors.right: closeAppBtn.left
            anchors.rightMargin: 5
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            onClicked: logic.apply()
        }
        TextButton {
            id: closeAppBtn
            objectName: "btnCloseApplication"
            height: 30
            minWidth: 90
            text: qsTr("Close application")
            enabled: !logic.busy
            buttonColor: "transparent"
            borderWidth: 1
            borderColor: "#999999"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            onClicked: {
                dlg.closeApplication()
                dlg.close()
            }
        }
    }

    // a server volume only: the database stays on the server, and its own folder name is added here
    NewStorageLoader {
        id: chooserLoader
        objectName: "storageChooserLoader"
        width: dlg.width
        height: dlg.height - dlg.titleBar.height
        nasAvailable: false
        showRecoveryPath: false
        appendDirName: ""
        onAddServerPath: pathInput.text = logic.pathFromChooser(path)
    }
}
