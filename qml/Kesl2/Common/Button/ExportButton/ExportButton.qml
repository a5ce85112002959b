import QtQuick 2.15
import "../../Loading"
import "../../../fonts"
import ".."
import "."

// Export, then its outcome beside the button: a spinner with the progress while exporting, a done
// mark dropping in and then the button that opens the folder, or a warning on failure.
Row {
    id: root

    property string exportButtonTooltip: ""
    property alias hasDataToExport: model.hasDataToExport
    property alias progress: progressText.text
    readonly property alias exportStatus: model.state
    // the drop of the done mark; tests lower it
    property int doneAnimationDuration: 500

    signal exportButtonClicked()
    signal folderButtonClicked()

    function showExportDone() { model.exportSuccess() }
    function showFailedToExport() { model.exportFail() }

    spacing: 10

    ExportButtonViewModel { id: model }

    IconTextButton {
        id: exportButton
        objectName: "exportButton"
        width: 30
        height: 30
        extraWidth: 0
        extraHeight: 0
        iconSource: "../../../img/btn_global_export.svg"
        enabled: model.enableExportButton
        tooltip.text: root.exportButtonTooltip
        onClicked: {
            model.startExporting()
            root.exportButtonClicked()
        }
    }

    Loading {
        id: spinner
        objectName: "exportSpinner"
        radius: 15
        visible: model.showLoading
        Text {
            id: progressText
            objectName: "exportProgress"
            anchors.centerIn: parent
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 10
        }
    }

    Item {
        objectName: "exportDone"
        width: 30
        height: 30
        visible: model.showApplyDoneImage
        Image {
            id: doneImage
            source: "../../../img/icon_global_done.svg"
            width: 30
            height: 30
        }
        onVisibleChanged: if (visible) drop.restart()
        SequentialAnimation {
            id: drop
            NumberAnimation {
                target: doneImage
                property: "y"
                from: -10
                to: 0
                duration: root.doneAnimationDuration
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.12, -0.12, 0.23, -0.19, 0.35, -0.09, 0.47, 0.005, 0.52, 1, 0.62, 1.1, 0.73,
                                     1.2, 0.91, 1, 1, 1]
            }
            ScriptAction { script: model.finishShowApplyDoneImage() }
        }
    }

    IconTextButton {
        objectName: "exportFolderButton"
        width: 30
        height: 30
        extraWidth: 0
        extraHeight: 0
        visible: model.showFolder
        iconSource: "../../../img/btn_global_folder.svg"
        onClicked: root.folderButtonClicked()
    }

    IconTextButton {
        objectName: "exportFailed"
        width: 30
        height: 30
        extraWidth: 0
        extraHeight: 0
        visible: model.showExportFail
        buttonColor: "transparent"
        iconSource: "../../../img/icon_global_warning.svg"
        tooltip.text: qsTr("Failed to export")
    }
}
