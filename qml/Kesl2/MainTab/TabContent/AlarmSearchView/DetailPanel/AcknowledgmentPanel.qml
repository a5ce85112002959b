import QtQuick 2.15
import "../../../../Common/Button"
import "../../../../fonts"

// The comment of a status change and the button that sends the change, enabled while the chosen
// status differs from the alarm's or a comment is written.
Column {
    id: root

    property var viewModel: null
    readonly property alias commentBox: comment
    readonly property alias acknowledgeButton: button

    function clear() { comment.text = "" }

    spacing: 10
    Rectangle {
        width: root.width
        height: 67
        color: "#1a1d1f"
        border.color: comment.activeFocus ? "#1c8cd4" : "#43484c"
        TextEdit {
            id: comment
            objectName: "commentBox"
            anchors.fill: parent
            anchors.margins: 6
            color: "#ffffff"
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            font.family: RobotoRegular.name
            font.pixelSize: 13
            onTextChanged: if (root.viewModel) root.viewModel.commentString = text
        }
        Text {
            anchors.fill: comment
            visible: comment.text === ""
            text: qsTr("Comment")
            color: "#5c6266"
            font: comment.font
        }
    }
    TextButton {
        id: button
        objectName: "acknowledgeButton"
        anchors.right: parent.right
        text: qsTr("Acknowledge")
        enabled: !!root.viewModel && root.viewModel.showAcknowledgmentButton
        onClicked: root.viewModel.acknowledge()
    }
    Connections {
        target: root.viewModel
        function onSetDataFinished() { root.clear() }
        function onResetPanel() { root.clear() }
    }
}
