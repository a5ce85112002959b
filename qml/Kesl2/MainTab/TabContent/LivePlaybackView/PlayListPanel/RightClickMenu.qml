import QtQuick 2.15
import "../../../../Common/RightClickMenu" as Common
import "../../../../KorvQuick/KvRightClickMenu"

// The play list's menu: play or delete the selected files or all of them. It closes on a choice and
// when it loses the focus.
Common.RightClickMenu {
    id: root

    signal playSelectedVideos()
    signal playAllVideos()
    signal deleteSelectedVideos()
    signal deleteAllVideos()

    function openAt(px, py) {
        autoResetWidthHeight()
        x = px
        y = py
        open()
    }

    menuModel: [
        OptionElement { text: qsTr("Play selected videos") },
        OptionElement { text: qsTr("Play all videos") },
        OptionElement { text: qsTr("Delete selected videos") },
        OptionElement { text: qsTr("Delete all videos") }
    ]
    onOptionSelected: {
        close()
        if (index === 0)
            playSelectedVideos()
        else if (index === 1)
            playAllVideos()
        else if (index === 2)
            deleteSelectedVideos()
        else if (index === 3)
            deleteAllVideos()
    }
}
