import QtQuick 2.15
import "../../fonts"
import "../../KorvQuick/KvButton/KvIconTextButton"
import "../Button"
import "."

// A dialog drawn inside the window over a blocking backdrop: a title, content, "Apply" and
// "Cancel"; showing it puts the focus on "Apply", Tab moves between the buttons.
BlockPanel {
    id: root

    property alias title: titleText.text
    property alias content: contentArea.data
    property alias dialogPanel: dialog
    property alias applyButton: apply
    property alias cancelButton: cancel

    signal closedClicked()
    signal actionClicked()
    signal cancelClicked()

    visible: false
    onVisibleChanged: if (visible) apply.forceActiveFocus()

    Rectangle {
        id: dialog
        objectName: "blockDialog"
        anchors.centerIn: parent
        width: _GProperty_.dialog.defaultSize.width
        height: _GProperty_.dialog.defaultSize.height
        color: "#34393d"
        MouseArea { anchors.fill: parent }   // clicks on the dialog stay off the backdrop
        Text {
            id: titleText
            objectName: "blockDialogTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 12
            color: _GProperty_.dialog.titleColor
            font.family: RobotoRegular.name
            font.pixelSize: 16
        }
        KvIconTextButton {
            objectName: "blockDialogClose"
            width: 30
            height: 30
            extraWidth: 0
            extraHeight: 0
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 5
            iconSource: "../../img/btn_dialogue_close.svg"
            onClicked: {
                root.focus = false
                root.closedClicked()
            }
        }
        Item {
            id: contentArea
            objectName: "blockDialogContent"
            x: 20
            y: 50
            width: parent.width - 40
            height: parent.height - 100
        }
        TextButton {
            id: cancel
            objectName: "btnCancel"
            text: qsTr("Cancel")
            minWidth: 90
            height: 30
            activeFocusOnTab: true
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            KeyNavigation.tab: apply
            onClicked: root.cancelClicked()
        }
        TextButton {
            id: apply
            objectName: "btnApply"
            text: qsTr("Apply")
            minWidth: 90
            height: 30
            activeFocusOnTab: true
            anchors.right: cancel.left
            anchors.rightMargin: 5
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            KeyNavigation.tab: cancel
            onClicked: root.actionClicked()
        }
    }
}
