import QtQuick 2.15
import "../../../fonts"
import "../../../ConfigCommon"
import "../../NAS/VolumeRules.js" as Rules
import ".."
import "."

// The "Server" tab: one of the server's volumes becomes the new storage. A volume that already
// holds a path in use cannot be added.
Item {
    id: root

    property var plugin: typeof RecordingManagementPlugin !== "undefined" ? RecordingManagementPlugin : null
    property var volumeModel: plugin ? plugin.getVolumeModel() : null
    property var existingPath: []
    property bool showRecoveryPath: true
    readonly property string chosenPath: core.path

    signal close()
    signal addPath(string path, var totalSize, var availableSize)

    // Whether a volume is free for a new path: no path in use lies on it (the first backslash of
    // each read as "/", as the server writes roots).
    function isFree(rootPath) {
        var r = String(rootPath).replace("\\", "/")
        var used = existingPath || []
        for (var i = 0; i < used.length; ++i) {
            if (String(used[i]).replace("\\", "/").indexOf(r) >= 0)
                return false
        }
        return true
    }
    function choose(index) {
        var v = volumeModel.get(index)
        core.path = String(v.rootPathRole)
        info.isValid = isFree(v.rootPathRole)
        info.show(core.path, Rules.kilobytes(v.sizeRole), Rules.kilobytes(v.availableSizeRole))
    }

    Component.onCompleted: if (plugin) plugin.getVolume()
    onVisibleChanged: {
        if (!visible) {
            info.clear()
            info.isValid = true
            core.path = ""
        }
    }

    QtObject {
        id: core
        property string path: ""
    }

    Text {
        id: title
        objectName: "serverStorageTitle"
        x: 20
        y: 10
        text: qsTr("Select a folder")
        color: "white"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    StorageListView {
        id: list
        objectName: "serverStorageList"
        x: 20
        anchors.top: title.bottom
        anchors.topMargin: 10
        anchors.bottom: buttons.top
        anchors.bottomMargin: 15
        width: 400
        volumeModel: root.volumeModel
        onRowChosen: root.choose(index)
    }
    StorageInfo {
        id: info
        objectName: "serverStorageInfo"
        anchors.left: list.right
        anchors.leftMargin: 20
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.top: list.top
        showRecoveryPath: root.showRecoveryPath
        Component.onCompleted: clear()
    }
    CommandButtons {
        id: buttons
        objectName: "serverStorageButtons"
        height: 30
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15
        applyButtonText: qsTr("Add")
        applyButtonObjName: "btnStorageAdd"
        cancelButtonObjName: "btnStorageCancel"
        applyButtonEnabled: core.path !== "" && info.isValid
        cancelButtonEnabled: true
        onApply: root.addPath(core.path, info.totalSize, info.avaliableSize)
        onCancel: root.close()
    }
}
