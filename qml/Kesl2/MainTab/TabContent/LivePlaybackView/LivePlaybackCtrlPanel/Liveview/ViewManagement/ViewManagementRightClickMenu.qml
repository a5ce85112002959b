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

    // Chooses the entry with the text as a click would.
    function choose(text) {
        for (var i = 0; i < menuModel.length; ++i)
            if (menuModel[i].text === text) {
                optionSelected(false, i)
                return true
            }
        return false
    }

    onOptionSelected: {
        close()
        if (index === 0)
            renameClicked()
        else
            deleteClicked()
    }
    onVisibleChanged: if (!visible) closed()
}
