import QtQuick 2.15
import QtQuick.Dialogs 1.3
import "../Button"
import "../MessageBox"
import "."

// The map browser's toolbar: import a folder of pictures or one picture (`openMap` with the
// chosen path; nothing when the dialog is cancelled) and delete the selected maps and areas after
// a question. `model` is the grid whose selection it acts on.
//
//   Toolbar { model: grid; onOpenMap: tab.importMaps(path) }
Row {
    id: root

    property var model: null
    readonly property bool deleteBtnEnabled: vm.deleteBtnEnabled

    signal openMap(var path)

    height: 30
    spacing: 8

    ToolbarViewModel {
        id: vm
        grid: root.model
    }

    IconTextButton {
        objectName: "emapImportFolderButton"
        height: 30
        iconWidth: 24
        iconHeight: 24
        iconSource: "../../img/btn_emap_import_folder.svg"
        text: qsTr("Import folder")
        onClicked: folderDialog.open()
    }
    IconTextButton {
        objectName: "emapImportFileButton"
        height: 30
        iconWidth: 24
        iconHeight: 24
        iconSource: "../../img/btn_emap_import_file.svg"
        text: qsTr("Import map")
        onClicked: fileDialog.open()
    }
    IconTextButton {
        objectName: "emapDeleteButton"
        height: 30
        iconWidth: 24
        iconHeight: 24
        enabled: vm.deleteBtnEnabled
        iconSource: "../../img/btn_emap_delete.svg"
        text: qsTr("Delete maps")
        onClicked: confirm.open()
    }

    FileDialog {
        id: folderDialog
        objectName: "emapImportFolderDialog"
        title: qsTr("Import folder")
        selectFolder: true
        folder: "file:///" // the top of the file system ("/" alone would resolve in the resources)
        onAccepted: root.openMap(fileUrl)
    }
    FileDialog {
        id: fileDialog
        objectName: "emapImportFileDialog"
        title: qsTr("Import map")
        selectExisting: true
        folder: "file:///" // the top of the file system ("/" alone would resolve in the resources)
        nameFilters: [qsTr("Pictures") + " (*.png *.jpg *.jpeg *.bmp)"]
        onAccepted: root.openMap(fileUrl)
    }
    MessageBox {
        id: confirm
        objectName: "emapDeleteConfirm"
        messageTxtInfo.text: vm.question
        actionBtnInfo.text: qsTr("Delete")
        cancelBtnInfo.text: qsTr("Cancel")
        onBtnActionClicked: vm.deleteSelected()
    }
}
