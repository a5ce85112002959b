import QtQuick 2.15

// The pointer side of a text box (KvInputBox, KvTextArea): hover for the box's highlight; a left
// press focuses the text item, which then places the cursor and selects; and the select-all that
// follows the focus after a delay.
MouseArea {
    id: area
    // the box's TextInput or TextEdit
    property Item textItem: null
    property int selectAllDelay: 50

    signal boxPressed()

    // Starts the delayed select-all (or stops it).
    function selectAllLater(on) {
        if (on)
            selectAll.restart()
        else
            selectAll.stop()
    }

    anchors.fill: parent
    hoverEnabled: true
    acceptedButtons: Qt.AllButtons
    onPressed: {
        if (mouse.button === Qt.LeftButton)
            textItem.forceActiveFocus()
        area.boxPressed()
        // the text item below places the cursor and selects
        mouse.accepted = false
    }

    Timer {
        id: selectAll
        objectName: "selectAllTimer"
        interval: area.selectAllDelay
        onTriggered: area.textItem.selectAll()
    }
}
