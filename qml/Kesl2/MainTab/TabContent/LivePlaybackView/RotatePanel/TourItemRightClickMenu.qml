import QtQuick 2.15
import "../../../../Common/RightClickMenu"
import "../../../../KorvQuick/KvRightClickMenu"

// The menu of a tour tile: edit the tour or delete it. Closes on a choice or when it loses the focus.
RightClickMenu {
    id: root
    objectName: "tourItemRightClickMenu"

    signal editClicked()
    signal deleteClicked()
    signal closed()

    menuModel: [
        OptionElement { text: qsTr("Edit") },
        OptionElement { text: qsTr("Delete") }
    ]

    onOptionSelected: {
        close()
        if (index === 0)
            editClicked()
        else
            deleteClicked()
    }
    onVisibleChanged: if (!visible) closed()
}
