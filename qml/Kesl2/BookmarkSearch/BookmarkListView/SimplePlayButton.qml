import QtQuick 2.15

// The play button at the left of a hovered table row.
Image {
    id: root
    signal playBtnClicked(var mouse)

    width: 24
    height: 24
    sourceSize: Qt.size(width, height)
    source: "../../img/btn_bookmark_play_list.svg"
    opacity: area.containsMouse ? 1 : 0.8

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (mouse.button === Qt.LeftButton) root.playBtnClicked(mouse)
    }
}
