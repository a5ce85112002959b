import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../../fonts"
import "../../../../Common/SlidePanel"
import "."

// The standalone player's play list: exported recording files dropped on it or picked in the file
// browser (a click on the empty list's hint opens it) are mounted and listed; rows are selected as
// in a table, played one by one or all together, and removed.
//   panel.addFiles(["file:///home/op/clips/a.mp4"])   // mounted by the standalone player
SlidePanel {
    id: root

    readonly property bool isEmpty: vm.count === 0
    // the node id being played; its row's name is drawn in the global colour
    property string highlightNodeId: ""
    readonly property var addFiles: vm.addFiles
    readonly property var getSelectedNodeID: vm.getSelectedNodeID
    readonly property var getAllNodeID: vm.getAllNodeID
    readonly property var appendFileAfterVerify: vm.appendFileAfterVerify
    readonly property var getPassword: vm.getPassword
    readonly property alias viewModel: vm
    readonly property alias list: list
    readonly property alias menu: menu
    readonly property alias dropArea: drop
    readonly property var fileBrowser: browserLoader.item
    readonly property color globalColor: (Preferences.settings.style && Preferences.settings.style.common
                                          && Preferences.settings.style.common.globalColor) || "#1c8cd4"
    readonly property color dragHoverColor: (Preferences.settings.style && Preferences.settings.style.common
                                             && Preferences.settings.style.common.dragHoverColor) || "#3a78b0"

    signal showSnapshot(string nodeId)
    signal playLocalDB(string nodeId)
    signal localDbRemoved(var nodeIds)
    signal showAlertWindow(var failedFilenameList, var encryptedFileList)
    signal playAllVideos()
    signal playSelectedVideos()
    signal selectedVideosChanged()

    function openFileBrowser() {
        browserLoader.active = true
        browserLoader.item.open()
    }

    PlayListPanelViewModel {
        id: vm
        property string shownNodeId: ""
        onSelectionChanged: {
            root.selectedVideosChanged()
            if (lastSelectedItemNodeId !== shownNodeId) {
                shownNodeId = lastSelectedItemNodeId
                if (shownNodeId !== "")
                    root.showSnapshot(shownNodeId)
            }
        }
        onLocalDbRemoved: root.localDbRemoved(nodeIds)
        onShowAlertWindow: root.showAlertWindow(failedFilenameList, encryptedFileList)
    }

    DropArea {
        id: drop
        objectName: "playListDropArea"
        anchors.fill: parent
        keys: []
        onDropped: {
            var urls = []
            for (var i = 0; i < drop.urls.length; ++i)
                urls.push(String(drop.urls[i]))
            vm.addFiles(urls)
        }
    }
    Rectangle {
        objectName: "playListDragFrame"
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: root.dragHoverColor
        visible: drop.containsDrag
    }
    DropHint {
        id: hint
        objectName: "playListDropHint"
        anchors.centerIn: parent
        visible: root.isEmpty
    }
    MouseArea {
        objectName: "playListDropHintArea"
        // over the list, which would take the press of an empty list's click for a flick
        z: 1
        anchors.fill: hint
        visible: hint.visible
        onClicked: root.openFileBrowser()
    }

    ListView {
        id: list
        objectName: "playListView"
        x: 30
        y: 30
        width: root.width - 60
        height: root.height - 50
        clip: true
        model: vm.model
        boundsBehavior: Flickable.StopAtBounds
        delegate: Rectangle {
            objectName: "playListRow" + index
            readonly property string nodeId: vm.nodeIdOf(mountPath)
            readonly property bool highlighted: root.highlightNodeId !== "" && nodeId === root.highlightNodeId
            width: ListView.view.width
            height: 40
            color: "transparent"
            border.width: isSelected ? 1 : 0
            border.color: "#44a8f6"
            Image {
                id: icon
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                source: "../../../../../Kesl2/img/btn_global_playback.svg"
            }
            Text {
                objectName: "playListRowName"
                x: icon.x + icon.width + 10
                width: parent.width - x - 10
                anchors.verticalCenter: parent.verticalCenter
                text: vm.fileName(filePath)
                color: parent.highlighted ? root.globalColor : "white"
                elide: Text.ElideRight
                font.family: RobotoMedium.name
                font.pixelSize: 14
                font.weight: Font.Medium
            }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: {
                    if (mouse.button === Qt.RightButton) {
                        if (!vm.isSelected(index))
                            vm.selectFile(index, Qt.NoModifier)
                        var p = mapToItem(root, mouse.x, mouse.y)
                        menu.openAt(p.x, p.y)
                    } else {
                        vm.selectFile(index, mouse.modifiers)
                    }
                }
                onDoubleClicked: if (mouse.button === Qt.LeftButton) root.playLocalDB(parent.nodeId)
            }
        }
    }

    RightClickMenu {
        id: menu
        objectName: "playListMenu"
        z: 10
        onPlaySelectedVideos: root.playSelectedVideos()
        onPlayAllVideos: root.playAllVideos()
        onDeleteSelectedVideos: vm.removeSelectedFiles()
        onDeleteAllVideos: vm.removeAllFiles()
    }

    Shortcut {
        sequence: "Ctrl+A"
        enabled: root.visible
        onActivated: vm.selectAllFiles()
    }
    Shortcut {
        sequence: "Del"
        enabled: root.visible
        onActivated: vm.removeSelectedFiles()
    }

    Loader {
        id: browserLoader
        active: false
        sourceComponent: FileBrowser {
            objectName: "playListFileBrowser"
            onAccepted: vm.addFiles(fileUrls)
        }
    }
}
