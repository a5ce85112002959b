import QtQuick 2.15

// The camera's patrols; a click asks to start one.
PTZListPanel {
    objectName: "ptzPatrolPanel"
    emptyText: qsTr("No patrol")
    signal goToPatrol(string id)
    onChosen: goToPatrol(id)
}
