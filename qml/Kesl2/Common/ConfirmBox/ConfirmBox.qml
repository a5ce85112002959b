import QtQuick 2.15
import "../Panel"
import "../Button"

// Asks whether a long search should stop; each answer runs its function, is reported, and hides the box.
FocusScope {
    id: root

    property var funcWhenAction: function () {}
    property var funcWhenCancel: function () {}
    property alias actionButton: action
    property alias cancelButton: cancel

    signal clickAction()
    signal clickCancel()

    width: panel.width
    height: panel.height

    function open() {
        visible = true
        forceActiveFocus()
    }
    function close() {
        visible = false
        focus = false
    }

    Panel {
        id: panel
        width: column.width + 80
        height: column.height + 80
        color: "#34393d"
        // Anchored rather than a Column: the buttons stand in place before the first frame.
        Item {
            id: column
            anchors.centerIn: parent
            readonly property int spacing: 5
            // Both buttons as wide as the wider text needs.
            readonly property real buttonWidth: Math.ceil(Math.max(actionText.advanceWidth, cancelText.advanceWidth))
                                                + action.extraWidth
            TextMetrics { id: actionText; font: action.textFont; text: action.text }
            TextMetrics { id: cancelText; font: cancel.textFont; text: cancel.text }
            width: buttonWidth
            height: action.height + cancel.height + spacing
            TextButton {
                id: action
                objectName: "btnStopSearching"
                text: qsTr("Stop searching")
                minWidth: column.buttonWidth
                buttonColor: _GProperty_.common.msgBoxBtnCancelColor
                borderWidth: 1
                borderColor: "#80ffffff"
                onClicked: {
                    root.funcWhenAction()
                    root.clickAction()
                    root.close()
                }
            }
            TextButton {
                id: cancel
                objectName: "btnContinueSearching"
                anchors.top: action.bottom
                anchors.topMargin: column.spacing
                text: qsTr("Continue searching")
                minWidth: column.buttonWidth
                buttonColor: _GProperty_.common.msgBoxBtnCancelColor
                borderWidth: 1
                borderColor: "#80ffffff"
                onClicked: {
                    root.funcWhenCancel()
                    root.clickCancel()
                    root.close()
                }
            }
        }
    }
}
