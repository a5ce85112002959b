import QtQuick 2.15
import "../Common/Button"

// Stands in for the new-storage panel of the storage settings until it exists: the same outward
// use (a folder is chosen or the choice is cancelled). A folder is typed here; the dialog adds
// "\Database" to it.
Rectangle {
    id: root
    objectName: "storageChooser"

    signal pathChosen(string folder)
    signal canceled()

    color: "#2b3033"

    Column {
        anchors.centerIn: parent
        spacing: 10
        Text {
            text: qsTr("Storage folder")
            color: "white"
            font.pixelSize: 14
        }
        Rectangle {
            width: 300
            height: 30
            color: "white"
            TextInput {
                id: folder
                objectName: "storageChooserFolder"
                anchors.fill: parent
                anchors.margins: 6
                clip: true
            }
        }
        Row {
            spacing: 5
            TextButton {
                objectName: "storageChooserOk"
                text: qsTr("OK")
                minWidth: 90
                enabled: folder.text !== ""
                onClicked: root.pathChosen(folder.text)
            }
            TextButton {
                objectName: "storageChooserCancel"
                text: qsTr("Cancel")
                minWidth: 90
                onClicked: root.canceled()
            }
        }
    }
}
