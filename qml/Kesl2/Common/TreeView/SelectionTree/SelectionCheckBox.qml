import QtQuick 2.15

// A row's three-state box in the selection trees: filled when checked, a square in the middle when
// partly checked, dimmed when it cannot be used; a click on a usable box is reported by boxClicked.
Rectangle {
    id: box
    objectName: "selectionCheckBox"
    property int checkState: Qt.Unchecked
    property bool usable: true

    signal boxClicked()

    x: 4
    width: 16
    height: 16
    anchors.verticalCenter: parent.verticalCenter
    radius: 2
    color: checkState === Qt.Checked ? "#3498db" : "transparent"
    border.width: 1
    border.color: checkState === Qt.Unchecked ? "#9fa1a3" : "#3498db"
    opacity: usable ? 1 : 0.3
    Rectangle {
        anchors.centerIn: parent
        width: 8
        height: 8
        color: "#3498db"
        visible: box.checkState === Qt.PartiallyChecked
    }
    MouseArea {
        anchors.fill: parent
        enabled: box.usable
        onClicked: box.boxClicked()
    }
}
