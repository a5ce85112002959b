import QtQuick 2.15
import "../../../../fonts"
import "../../../../ConfigCommon"
import "../../../../KorvQuick/KvButton"
import "../../../../KorvQuick/KvButton/KvIconTextButton"
import "."

// What the file browser shows: its title, the back button and the path field, the listing of one
// folder and the apply and cancel buttons. A click picks or drops a row; a double click on a folder
// goes into it.
Item {
    id: root

    readonly property alias viewModel: vm
    readonly property alias pathField: pathInput
    readonly property alias list: list
    readonly property alias buttons: buttons

    signal accepted(var fileUrls)
    signal canceled()

    width: 425
    height: buttons.y + buttons.height + 20

    FileBrowserViewModel { id: vm }

    Text {
        id: title
        objectName: "fileBrowserTitle"
        x: 30
        y: 20
        text: qsTr("Select files")
        color: "white"
        font.family: RobotoMedium.name
        font.pixelSize: 14
        font.weight: Font.Medium
    }
    Item {
        id: pathRow
        x: 30
        y: title.y + title.height + 24
        width: root.width - 60
        height: 30

        KvIconTextButton {
            id: back
            objectName: "fileBrowserBack"
            width: 30
            height: 30
            extraWidth: 0
            extraHeight: 0
            buttonColor: "transparent"
            iconSource: "../../../../../Kesl2/img/btn_settings_back.svg"
            enabled: vm.hasParent
            onClicked: vm.goUp()
        }
        TextInput {
            id: pathInput
            objectName: "fileBrowserPath"
            x: back.width + 10
            width: parent.width - x
            anchors.verticalCenter: parent.verticalCenter
            clip: true
            color: "white"
            selectByMouse: true
            font.family: RobotoRegular.name
            font.pixelSize: 14
            text: vm.path
            // the field shows the folder gone to (or the one kept when the typed path was empty)
            onEditingFinished: {
                vm.updatePath(text)
                text = Qt.binding(function () { return vm.path })
            }
        }
        Rectangle {
            x: pathInput.x
            width: pathInput.width
            height: 1
            anchors.bottom: parent.bottom
            color: "white"
            opacity: 0.3
        }
    }
    ListView {
        id: list
        objectName: "fileBrowserList"
        x: 30
        y: pathRow.y + pathRow.height + 10
        width: root.width - 60
        height: 450
        clip: true
        model: vm.folderModel
        boundsBehavior: Flickable.StopAtBounds
        delegate: Rectangle {
            objectName: "fileRow" + index
            readonly property bool selected: vm.selectedIndexes.indexOf(index) >= 0
            width: ListView.view.width
            height: 40
            color: rowArea.containsMouse ? "#1affffff" : "transparent"
            border.width: selected ? 1 : 0
            border.color: "#44a8f6"
            Image {
                id: icon
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                source: fileIsDir ? "../../../../../Kesl2/img/icon_global_folder_real.svg"
                                  : "../../../../../Kesl2/img/btn_global_playback.svg"
            }
            Text {
                x: icon.x + icon.width + 10
                width: parent.width - x - 10
                anchors.verticalCenter: parent.verticalCenter
                text: fileName
                color: "white"
                elide: Text.ElideRight
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
            MouseArea {
                id: rowArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: vm.toggle(index)
                onDoubleClicked: vm.enter(index)
            }
        }
    }
    Image {
        objectName: "fileBrowserNotFound"
        anchors.centerIn: list
        visible: vm.isEmpty
        source: "../../../../../Kesl2/img/btn_global_not_found_2.svg"
    }
    CommandButtons {
        id: buttons
        objectName: "fileBrowserButtons"
        anchors.right: parent.right
        anchors.rightMargin: 30
        y: list.y + list.height + 20
        height: 30
        applyButtonEnabled: vm.canApply
        cancelButtonEnabled: true
        applyButtonObjName: "fileBrowserApply"
        cancelButtonObjName: "fileBrowserCancel"
        onApply: root.accepted(vm.selectedUrls())
        onCancel: root.canceled()
    }
}
