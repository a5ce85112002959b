import QtQuick 2.15
import "../Button"

// The "Delete" button of the template editor.
TextButton {
    minWidth: 90
    text: qsTr("Delete")
    buttonColor: "#616161"
}
