import QtQuick 2.15
import "../../fonts"
import "../CheckBox"

// What is known of the folder chosen in the new-storage panel: its name, free and total space
// with a bar, the recovery choice, and the warning when the folder is already in use.
Item {
    id: root

    property real totalSize: 0
    property real avaliableSize: 0
    property alias isRecovery: recovery.checked
    property bool isValid: true
    property bool showRecoveryPath: true
    readonly property string title: core.title
    readonly property bool empty: core.empty

    function show(name, totalSize, availableSize) {
        core.title = String(name)
        root.totalSize = Number(totalSize) || 0
        root.avaliableSize = Number(availableSize) || 0
        recovery.checked = false
        core.empty = false
    }
    function clear() {
        core.title = ""
        totalSize = 0
        avaliableSize = 0
        recovery.checked = false
        core.empty = true
    }

    height: 130

    QtObject {
        id: core
        property string title: ""
        property bool empty: true
    }

    Column {
        objectName: "storageInfoEmpty"
        anchors.centerIn: parent
        spacing: 8
        visible: core.empty
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            sourceSize: Qt.size(48, 48)
            source: "../../img/storage/icon_folder_empty.svg"
        }
        Text {
            objectName: "storageInfoHint"
            text: qsTr("Select a folder")
            color: "#8a8f94"
            font.family: RobotoRegular.name
            font.pixelSize: 13
        }
    }

    Column {
        width: parent.width
        spacing: 8
        visible: !core.empty
        Text {
            objectName: "storageInfoTitle"
            width: parent.width
            text: core.title
            color: "white"
            elide: Text.ElideMiddle
            textFormat: Text.PlainText
            font.family: RobotoRegular.name
            font.pixelSize: 16
        }
        CapacityInfoLabel {
            objectName: "storageInfoCapacity"
            capacityColor: "white"
            totalCapacity: root.totalSize * 1024
            freeCapacity: root.avaliableSize * 1024
        }
        CapacityUsageBar {
            objectName: "storageInfoBar"
            width: parent.width
            usedRatio: root.totalSize > 0 ? (root.totalSize - root.avaliableSize) / root.totalSize : 0
        }
        CheckBox {
            id: recovery
            objectName: "storageInfoRecovery"
            visible: root.showRecoveryPath
            text: qsTr("Restore recordings from this path")
        }
        Row {
            objectName: "storageInfoInvalid"
            spacing: 6
            visible: !root.isValid
            Image {
                width: 16
                height: 16
                sourceSize: Qt.size(16, 16)
                source: "../../img/storage/icon_warning_small.svg"
            }
            Text {
                objectName: "storageInfoInvalidText"
                text: qsTr("This folder has been selected")
                color: "#f8c066"
                font.family: RobotoRegular.name
                font.pixelSize: 12
            }
        }
    }
}
