import QtQuick 2.15
import "../../../../../../Common/RightClickMenu"
import "../../../../../../KorvQuick/KvRightClickMenu"
import "../../../../../../js/Logger.js" as Logger

// The menu of a found transaction: its one entry opens the receipt window. It opens at a point of
// its host item (the main window's content) and closes when hidden.
RightClickMenu {
    id: root
    objectName: "posSearchMenu"

    property var hostItem: null

    signal receiptDetailsClicked()

    menuModel: [receiptOpt]

    readonly property OptionElement receiptOpt: OptionElement { text: qsTr("Receipt details") }

    // pos: the pointer in the host item's coordinates.
    function openAt(pos) {
        if (!hostItem) {
            Logger.info("POS search menu without target host, so can't be opened", "POS Search Menu")
            return false
        }
        parent = hostItem
        z = 10000
        x = Math.max(0, Math.min(pos.x, hostItem.width - width))
        y = Math.max(0, Math.min(pos.y, hostItem.height - height))
        open()
        return true
    }

    onOptionSelected: {
        close()
        if (index === 0)
            root.receiptDetailsClicked()
    }
}
