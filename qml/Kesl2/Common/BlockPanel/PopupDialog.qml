import QtQuick 2.15
import "../../fonts"
import "../../KorvQuick/KvButton/KvIconTextButton"
import "."

// A large panel over a dark gradient backdrop filling its parent, with a title bar that can
// minimise or close it.
BlockPanel {
    id: root

    property alias title: titleText.text
    property bool showMinimizeBtn: false
    property alias panel: body.data
    property alias mainPanel: main

    signal close()
    signal minimize()

    anchors.fill: parent
    blkRect.opacity: 0.9
    blkRect.gradient: Gradient {
        GradientStop { position: 0; color: "#2b3033" }
        GradientStop { position: 0.87; color: "#121314" }
    }
    onWidthChanged: forceActiveFocus()

    Rectangle {
        id: main
        objectName: "popupDialogPanel"
        anchors.centerIn: parent
        width: Math.max(root.width - 80, 800)
        height: root.height - 80
        color: "#2b3033"
        MouseArea { anchors.fill: parent; onClicked: root.forceActiveFocus() }

        Rectangle {
            id: bar
            objectName: "popupDialogTitleBar"
            width: parent.width
            height: 40
            color: "#34393d"
            Text {
                id: titleText
                anchors.centerIn: parent
                color: "#c5c5c5"
                font.family: RobotoRegular.name
                font.pixelSize: 16
            }
            KvIconTextButton {
                objectName: "popupDialogMinimize"
                visible: root.showMinimizeBtn
                width: 30
                height: 30
                extraWidth: 0
                extraHeight: 0
                anchors.right: closeBtn.left
                anchors.top: parent.top
                anchors.topMargin: 5
                iconSource: "../../img/btn_dialogue_minimize.svg"
                onClicked: root.minimize()
            }
            KvIconTextButton {
                id: closeBtn
                objectName: "popupDialogClose"
                width: 30
                height: 30
                extraWidth: 0
                extraHeight: 0
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 5
                iconSource: "../../img/btn_dialogue_close.svg"
                onClicked: root.close()
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: "#ffffff"
                opacity: 0.1
            }
        }
        Item {
            id: body
            objectName: "popupDialogBody"
            y: bar.height
            width: parent.width
            height: parent.height - bar.height
        }
    }
}
