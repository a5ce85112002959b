import QtQuick 2.15
import "../MainTab"
import "../MainTab/TabContent"

// What a screen without a chosen view shows.
MainTabContent {
    id: root
    tabType: MainTabType.none
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#2b3033" }
            GradientStop { position: 1; color: "#121314" }
        }
    }
    // A small wall of four screens.
    Grid {
        id: art
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -30
        columns: 2
        spacing: 6
        Repeater {
            model: 4
            Rectangle { width: 80; height: 45; radius: 3; color: "transparent"; border.color: "#5c6166"; border.width: 2 }
        }
    }
    Text {
        objectName: "matrixClientBackgroundText"
        anchors.top: art.bottom
        anchors.topMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        color: "#8a8f94"
        font.pixelSize: 24
        text: qsTr("Matrix Client")
    }
}
