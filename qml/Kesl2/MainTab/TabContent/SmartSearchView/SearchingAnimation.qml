import QtQuick 2.15
import "../../../Common/Loading"
import "../../../fonts"

// What the result area shows while a search runs and no tile came yet.
Rectangle {
    id: root
    objectName: "smartSearchSearchingAnimation"
    color: "#141618"

    Loading {
        id: ring
        objectName: "searchingRing"
        anchors.centerIn: parent
        radius: 31
    }
    Text {
        anchors { top: ring.bottom; topMargin: 16; horizontalCenter: parent.horizontalCenter }
        text: qsTr("Searching...")
        color: "#a0a4a8"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    onVisibleChanged: visible ? ring.start() : ring.stop()
    Component.onCompleted: if (visible) ring.start()
}
