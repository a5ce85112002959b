import QtQuick 2.15
import "../../../../../../Common/RightClickMenu"
import "../../../../../../KorvQuick/KvRightClickMenu"

// The menu of a saved view: rename it or delete it. Choosing closes the menu; so does losing the
// focus.
RightClickMenu {
    id: root
    objectName: "viewManagementRightClickMenu"

    signal renameClicked()
    signal deleteClicked()
    signal closed()

    menuModel: [
        OptionElement { text: qsTr("Rename"); hintText: qsTr("F2") },
        OptionElement { text: qsTr("Delete"); hintText: qsTr("Delete") }
    ]

    onOptionSelected: {
        close()
        if (index === 0)
            renameClicked()
        else
            deleteClicked()
    }
    onVisibleChanged: if (!visible) closed()
}
