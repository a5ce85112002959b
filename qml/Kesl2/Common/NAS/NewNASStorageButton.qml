import QtQuick 2.15
import "../Button"

// Opens the form that adds a NAS server.
IconTextButton {
    objectName: "btnNewNASStorage"
    height: 30
    text: qsTr("New NAS storage")
    iconSource: "../../img/storage/btn_new_nas.svg"
    iconSourceSize: Qt.size(20, 20)
    tooltip.text: qsTr("Add a new NAS storage")
}
