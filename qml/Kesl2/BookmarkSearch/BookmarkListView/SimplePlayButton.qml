import QtQuick 2.15

// The play button at the left of a hovered table row.
Image {
    id: root
    signal playBtnClicked(var mouse)

    width: 24
    height: 24
    sourceSize: Qt.size(width, height)
    source: "../../img/btn_bookmark_play_list.svg"
    // no hover of its own: the row under it keeps the pointer (and so shows the button)
    MouseArea {
        anchors.fill: parent
        onClicked: if (mouse.button === Qt.LeftButton) root.playBtnClicked(mouse)
    }
}
