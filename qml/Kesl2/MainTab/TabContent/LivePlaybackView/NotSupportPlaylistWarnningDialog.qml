import QtQuick 2.15
import QtQuick.Window 2.15
import "../../../fonts"
import "../../../Common/DialogBox"

// Names the files the standalone player could not mount, one a line.
//   dlg.show(["notes.mp4", "broken.mp4"])
DialogBox {
    id: dlg

    property var fileNames: []

    modality: Qt.ApplicationModal
    width: 425
    height: 210
    showCancelButton: false
    actionButtonText: qsTr("Close")

    function show(names) {
        fileNames = names || []
        open()
    }

    onBtnActionClicked: close()

    content: Column {
        width: 305
        spacing: 6
        Text {
            objectName: "unsupportedTitle"
            width: parent.width
            text: qsTr("Unsupported video format:")
            color: "white"
            wrapMode: Text.Wrap
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        Text {
            objectName: "unsupportedNames"
            width: parent.width
            text: dlg.fileNames.join("\n")
            textFormat: Text.PlainText
            color: "white"
            elide: Text.ElideMiddle
            maximumLineCount: 3
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        Text {
            objectName: "unsupportedReason"
            width: parent.width
            text: qsTr("Only video files exported from our products are allowed")
            color: "#c5c5c5"
            wrapMode: Text.Wrap
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }
}
