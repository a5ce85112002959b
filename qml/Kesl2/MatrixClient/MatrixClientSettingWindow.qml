import QtQuick 2.15
import QtQuick.Window 2.15
import "Settings"

// The settings of a video-wall screen: window-modal over its screen window, 40 pixels smaller and
// 20 pixels in (placed by its maker); it goes away once closed.
Window {
    id: win
    objectName: "matrixClientSettingWindow"

    flags: Qt.Window | Qt.FramelessWindowHint
    modality: Qt.WindowModal
    color: "#1d2023"
    readonly property alias preference: preference

    onClosing: win.destroy()

    Rectangle {
        id: headline
        objectName: "matrixSettingHeadline"
        width: parent.width
        height: 40
        color: "#2b3033"
        Text {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            color: "#ffffff"
            font.pixelSize: 16
            text: qsTr("Settings")
        }
        Rectangle {
            objectName: "matrixSettingCloseButton"
            anchors.right: parent.right
            width: 40; height: 40
            color: "transparent"
            Text { anchors.centerIn: parent; color: "#ffffff"; text: "\u2715" }
            MouseArea { anchors.fill: parent; onClicked: win.close() }
        }
    }
    ListView {
        id: list
        objectName: "matrixSettingList"
        y: headline.height
        width: 200
        height: parent.height - headline.height
        model: [qsTr("System preference")]
        delegate: Rectangle {
            width: list.width; height: 36
            color: ListView.isCurrentItem ? "#3a3f44" : "transparent"
            Text { x: 16; anchors.verticalCenter: parent.verticalCenter; color: "#ffffff"; text: modelData }
        }
    }
    Preference {
        id: preference
        x: list.width
        y: headline.height
        width: parent.width - list.width
        height: parent.height - headline.height
    }
}
