import QtQuick 2.15

// The bundle's dialog for the keywords that point-of-sale transactions highlight, as the client
// sees it: the caller imports the list, opens it, and learns through closed() that it went away.
// Each entry shows its keyword (or, lacking one, the entry as text).
Rectangle {
    id: dlg

    property var highlights: []

    signal closed()

    function importHighlights(list) { highlights = Array.isArray(list) ? list.slice() : [] }
    function open() { visible = true }
    function close() {
        if (!visible)
            return
        visible = false
        closed()
    }

    objectName: "posHighlightSettingDlg"
    visible: false
    width: 480
    height: 320
    color: "#33393d"

    Text {
        x: 20
        y: 14
        text: qsTr("Highlight")
        color: "#e6e6e6"
        font.pixelSize: 16
    }
    Column {
        x: 20
        y: 50
        spacing: 6
        Repeater {
            model: dlg.highlights
            Text {
                objectName: "posHighlightEntry" + index
                text: modelData && modelData.keyword !== undefined ? String(modelData.keyword) : JSON.stringify(modelData)
                textFormat: Text.PlainText
                color: "#ffffff"
                font.pixelSize: 14
            }
        }
    }
    Rectangle {
        objectName: "posHighlightClose"
        width: 80
        height: 28
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        color: "#3a78b0"
        Text { anchors.centerIn: parent; text: qsTr("Close"); color: "#ffffff" }
        MouseArea { anchors.fill: parent; onClicked: dlg.close() }
    }
    // The dialog takes the pointer over its whole face.
    MouseArea { anchors.fill: parent; z: -1 }
}
