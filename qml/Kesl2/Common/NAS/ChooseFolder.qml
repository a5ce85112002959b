import QtQuick 2.15
import "../../fonts"
import "../Button"
import "../../ConfigCommon"
import "."

// The folders of a NAS folder: clicking one asks to open it, the bar above goes up one level,
// Select takes the current folder (not a server's root).
Item {
    id: root

    property string currentPath: ""
    property int listViewWidth: 240
    property var nasServerDirModel: null
    readonly property bool atServerRoot: NASUtil.isServerRoot(currentPath)
    // a folder or the level above is being opened: nothing else is asked until it answers
    readonly property bool busy: list.opening || core.upOpening

    signal accepted(string path)
    signal rejected()
    signal folderSelected(string path)

    // A new current folder (also the same one again): the list starts at the top without marks.
    function setPath(path) {
        core.upOpening = false
        list.reset()
        currentPath = path
    }
    function openFolder(row) {
        if (busy || !nasServerDirModel || row < 0 || row >= list.count)
            return false
        var name = nasServerDirModel.get(row).nameRole
        // a name that is not a plain folder name is not followed: it would lead somewhere else
        if (!NASUtil.isFolderName(name)) {
            list.warningIndex = row
            return false
        }
        list.begin(row)
        root.folderSelected(NASUtil.childPath(currentPath, name))
        return true
    }
    function goUp() {
        if (busy || atServerRoot)
            return false
        core.upOpening = true
        root.folderSelected(NASUtil.parentPath(currentPath))
        return true
    }
    function setError() {
        core.upOpening = false
        list.setError()
    }

    onVisibleChanged: if (!visible) core.upOpening = false

    QtObject {
        id: core
        property bool upOpening: false
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.listViewWidth
        spacing: 8

        Text {
            objectName: "nasSelectPathLabel"
            text: qsTr("Select NAS path")
            color: "#a1a1a1"
            font.family: RobotoRegular.name
            font.pixelSize: 13
        }
        Rectangle {
            id: upBar
            objectName: "nasFolderUpBar"
            width: root.listViewWidth
            height: 30
            color: "#34393d"
            visible: !root.atServerRoot
            IconTextButton {
                objectName: "btnNasFolderUp"
                x: 4
                width: 26
                height: 26
                anchors.verticalCenter: parent.verticalCenter
                enabled: !root.busy
                buttonColor: "transparent"
                iconSource: "../../img/storage/btn_folder_up.svg"
                iconSourceSize: Qt.size(20, 20)
                onClicked: root.goUp()
            }
            Text {
                objectName: "nasFolderName"
                x: 36
                width: parent.width - x - 8
                anchors.verticalCenter: parent.verticalCenter
                text: NASUtil.lastName(root.currentPath)
                color: "#e6e6e6"
                elide: Text.ElideMiddle
                textFormat: Text.PlainText
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
        }
        NASList {
            id: list
            objectName: "nasFolderList"
            width: root.listViewWidth
            height: Math.max(0, root.height - y - parent.spacing - buttons.height)
            color: "#25292c"
            model: root.nasServerDirModel
            rowDelegate: FolderDelegateItem {
                objectName: "nasFolderRow" + index
                width: root.listViewWidth
                name: model.nameRole !== undefined ? String(model.nameRole) : ""
                state: list.stateOf(index)
                onClicked: root.openFolder(index)
            }
        }
        CommandButtons {
            id: buttons
            anchors.right: parent.right
            height: 30
            applyButtonText: qsTr("Select")
            applyButtonObjName: "btnNasFolderSelect"
            cancelButtonObjName: "btnNasFolderCancel"
            applyButtonEnabled: !root.atServerRoot && !root.busy
            cancelButtonEnabled: true
            onApply: root.accepted(root.currentPath)
            onCancel: root.rejected()
        }
    }
}
