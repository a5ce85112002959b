import QtQuick 2.15
import "../../Common/RightClickMenu"
import "../../KorvQuick/KvRightClickMenu"

// The menu of a pressed bookmark: one entry, "Delete".
//   menu.openAt(Qt.point(x, y))   // in the menu parent's coordinates, kept inside it
RightClickMenu {
    id: root
    objectName: "removeBookmarkRightClickMenu"

    signal deleteChosen()

    readonly property OptionElement deleteOpt: OptionElement { text: qsTr("Delete") }
    menuModel: [deleteOpt]

    function openAt(pos) {
        refresh()
        autoResetWidthHeight()
        var host = parent
        var w = host ? host.width : width, h = host ? host.height : height
        x = Math.max(0, Math.min(pos.x, w - width))
        y = Math.max(0, Math.min(pos.y, h - height))
        z = 1000
        open()
    }

    onOptionSelected: {
        close()
        if (menuModel[index] === deleteOpt)
            deleteChosen()
    }
}
