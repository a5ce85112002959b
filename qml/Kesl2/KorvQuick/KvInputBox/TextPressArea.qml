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

    // A printable key that comes before the select-all (a fast typist right after Tab) meets the
    // text selected, as it would a moment later: it replaces the text instead of joining it
    // ("8888" and a typed port made "88884").
    function keyBeforeSelectAll(event) {
        var code = event.text.length > 0 ? event.text.charCodeAt(0) : 0
        if (!selectAll.running || code < 0x20 || code === 0x7f)
            return
        selectAll.stop()
        textItem.selectAll()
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
