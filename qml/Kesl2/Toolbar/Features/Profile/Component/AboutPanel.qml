import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import KExtension.Preferences 1.0
import "../../../../js/version.js" as Version

// The about panel: version, device pack (with its upload), the legal notice and the documents
// beside the program, centred over the main window and modal.
Popup {
    id: root

    readonly property var settings: Preferences.settings || ({})
    readonly property var cameraManagement: settings.feature && settings.feature.cameraManagement
                                            ? settings.feature.cameraManagement : ({})
    readonly property var documents: settings.feature && settings.feature.document
                                     ? settings.feature.document : ({})
    readonly property bool showDevicePack: cameraManagement.video === true && cameraManagement.image === true
                                           && cameraManagement.motionDetection === true
    readonly property string devicePackPlugin: typeof DevicePackPlugin !== "undefined" && DevicePackPlugin
                                               ? DevicePackPlugin.devicePackVersion : ""
    readonly property string folderUrl: {
        if (typeof applicationDirPath === "undefined" || applicationDirPath === "")
            return ""
        var dir = String(applicationDirPath)
        return "file://" + (dir.charAt(0) === "/" ? "" : "/") + dir + "/"
    }
    // "idle", "busy", "done" or "failed"
    property string uploadState: "idle"

    function openDocument(name) {
        if (folderUrl !== "")
            Qt.openUrlExternally(folderUrl + name)
    }
    // Sends a chosen device pack to the server; the answer comes as uploadFileResp.
    function uploadDevicePack(url) {
        if (typeof DevicePackPlugin === "undefined" || !DevicePackPlugin)
            return
        uploadState = "busy"
        DevicePackPlugin.uploadFile(url)
    }

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    modal: true
    width: 480
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: uploadState = "idle"

    background: Rectangle { color: "#2a2d31"; border.color: "#3a3e42" }

    Connections {
        target: typeof DevicePackPlugin !== "undefined" ? DevicePackPlugin : null
        ignoreUnknownSignals: true
        function onUploadFileResp(success) {
            if (root.uploadState === "busy")
                root.uploadState = success ? "done" : "failed"
        }
    }

    // Made when first needed: the dialog is heavy and the panel is made with every mining.
    Component {
        id: fileDialogComponent
        FileDialog {
            title: qsTr("Device Pack")
            nameFilters: [qsTr("Device Pack") + " (*.kdp)"]
            selectExisting: true
            onAccepted: root.uploadDevicePack(fileUrl)
        }
    }
    property var fileDialog: null
    function chooseDevicePack() {
        if (!fileDialog)
            fileDialog = fileDialogComponent.createObject(root)
        fileDialog.open()
    }

    contentItem: Column {
        spacing: 12
        Image {
            objectName: "aboutLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/Kesl2/img/logo_about.svg"
            sourceSize: Qt.size(160, 48)
        }
        Text {
            objectName: "aboutVersion"
            anchors.horizontalCenter: parent.horizontalCenter
            color: "#e6e6e6"
            font.pixelSize: 14
            text: Version.getVersion(typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null)
        }
        Row {
            objectName: "aboutDevicePack"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.showDevicePack
            spacing: 8
            height: 28
            Text {
                objectName: "aboutDevicePackText"
                anchors.verticalCenter: parent.verticalCenter
                color: "#e6e6e6"
                font.pixelSize: 14
                // a bare "v" would read as a broken version: say that no pack is installed
                text: qsTr("Device pack") + ": " + (root.devicePackPlugin !== "" ? "v" + root.devicePackPlugin
                                                                                 : qsTr("not installed"))
            }
            Rectangle {
                objectName: "aboutDevicePackUpload"
                width: 28; height: 28
                visible: root.uploadState === "idle" || root.uploadState === "failed"
                color: uploadArea.containsMouse ? "#3a78b0" : "transparent"
                Image { anchors.centerIn: parent; source: "qrc:/Kesl2/img/icon_upload.svg"; sourceSize: Qt.size(20, 20) }
                MouseArea { id: uploadArea; anchors.fill: parent; hoverEnabled: true; onClicked: root.chooseDevicePack() }
                // an icon alone: its name shows on hovering
                ToolTip.visible: uploadArea.containsMouse
                ToolTip.delay: 1000
                ToolTip.text: qsTr("Upload device pack")
            }
            BusyIndicator {
                objectName: "aboutDevicePackBusy"
                width: 28; height: 28
                visible: root.uploadState === "busy"
                running: visible
            }
            Image {
                id: doneIcon
                objectName: "aboutDevicePackDone"
                width: 28; height: 28
                visible: root.uploadState === "done"
                source: "qrc:/Kesl2/img/icon_upload_done.svg"
                sourceSize: Qt.size(28, 28)
                onVisibleChanged: if (visible) dropIn.restart()
                NumberAnimation on y { id: dropIn; running: false; from: -28; to: 0; duration: 500
                                        onStopped: root.uploadState = "idle" }
            }
            Text {
                objectName: "aboutDevicePackWarning"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.uploadState === "failed"
                color: "#f5a623"
                font.pixelSize: 12
                text: qsTr("Upload failed")
            }
        }
        Text {
            objectName: "aboutLegal"
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: "#a0a4a8"
            font.pixelSize: 12
            text: root.settings.copyright || ""
        }
        Row {
            objectName: "aboutLinks"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 0
            Repeater {
                model: {
                    var l = [{ text: qsTr("License agreement"), file: "License_Agreement.pdf" }]
                    if (root.documents.privacyPolicy === true)
                        l.push({ text: qsTr("Privacy Policy"), file: "Privacy_Policy.pdf" })
                    if (root.documents.dataProtectionGuideline === true)
                        l.push({ text: qsTr("Data Protection Guideline"), file: "Data_Protection_Guideline.pdf" })
                    return l
                }
                delegate: Text {
                    objectName: "aboutLink_" + modelData.file
                    color: "#1c8cd4"
                    font.pixelSize: 12
                    font.underline: linkArea.containsMouse
                    text: (index > 0 ? " | " : "") + modelData.text
                    MouseArea { id: linkArea; anchors.fill: parent; hoverEnabled: true
                                onClicked: root.openDocument(modelData.file) }
                }
            }
        }
        Image {
            objectName: "aboutMakerLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/Kesl2/img/logo_maker.svg"
            sourceSize: Qt.size(96, 24)
        }
    }
}
