import QtQuick 2.15

// Opens and closes the cell's latest bookmarks: an arrow down while closed, up while open. The
// flash follows a bookmark just added.
Item {
    id: root

    property bool checked: false
    readonly property alias hovered: area.containsMouse

    signal toggled(bool checked)

    function flash() { flashing.restart() }

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
    }
    Rectangle {
        id: flashCover
        anchors.fill: parent
        color: "#ffffff"
        opacity: 0
    }
    Image {
        anchors.centerIn: parent
        source: root.checked ? "../../../img/btn_global_upward.svg" : "../../../img/btn_global_downward.svg"
        sourceSize: Qt.size(16, 16)
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            root.checked = !root.checked
            root.toggled(root.checked)
        }
    }
    ToolTipText {
        visible: area.containsMouse
        text: qsTr("Latest bookmark")
    }

    SequentialAnimation {
        id: flashing
        loops: 2
        NumberAnimation { target: flashCover; property: "opacity"; from: 0; to: 0.1; duration: 333 }
        PropertyAction { target: flashCover; property: "opacity"; value: 0 }
    }
}
