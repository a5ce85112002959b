import QtQuick 2.15
import "../KvInputBox"
import "../KvButton/KvIconTextButton"
import "."

// A row that can be edited in place: while it is the list's edited row, an input box with the
// row's name and an enter button cover it; accepting reports editableInputAccept(id, row, text).
BasicListDelegate {
    id: row
    readonly property bool editing: hostID ? hostID.currentEditID === rowID : false

    function accept() {
        if (!hostID)
            return
        var text = editor.text
        hostID.currentEditID = "-1"
        hostID.editableInputAccept(rowID, index, text)
    }

    KvInputBox {
        id: editor
        objectName: "rowEditor"
        visible: row.editing
        x: 2
        width: row.width - 4 - enter.width - 4
        height: row.height - 4
        anchors.verticalCenter: parent.verticalCenter
        leaveFocusWhenAccepted: false
        onVisibleChanged: {
            if (visible) {
                text = row.name
                inputBoxTxtInfo.forceActiveFocus()
            }
        }
        onEnterPressed: row.accept()
    }
    KvIconTextButton {
        id: enter
        objectName: "rowEditorEnter"
        visible: row.editing
        width: 24
        height: 24
        extraWidth: 0
        extraHeight: 0
        anchors.right: parent.right
        anchors.rightMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        iconSource: "../../img/icon_global_done.svg"
        onClicked: row.accept()
    }
}
