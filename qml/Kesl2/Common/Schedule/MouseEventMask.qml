import QtQuick 2.15

// Takes every pointer event over its parent while a question is open above it.
MouseArea {
    objectName: "scheduleMouseMask"
    anchors.fill: parent
    hoverEnabled: true
    acceptedButtons: Qt.AllButtons
    preventStealing: true
    onWheel: wheel.accepted = true

    Rectangle {
        anchors.fill: parent
        color: "#80000000"
    }
}
