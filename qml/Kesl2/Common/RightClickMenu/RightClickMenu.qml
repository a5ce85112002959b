import QtQuick 2.15
import "../../fonts"
import "../../KorvQuick/KvRightClickMenu"

// The product's context menu: opens with the focus and closes when the focus goes elsewhere.
KvRightClickMenu {
    id: root

    visible: false
    optTxtFamily: RobotoRegular.name

    function open() {
        visible = true
        forceActiveFocus()
    }
    function close() {
        visible = false
        focus = false
    }
    // Chooses the shown, enabled entry with the text as a click would; false when there is none.
    function choose(text) {
        for (var i = 0; i < menuModel.length; ++i)
            if (menuModel[i].text === text && menuModel[i].show && menuModel[i].enabled) {
                optionSelected(menuModel[i].hasCheckBox ? !menuModel[i].checked : false, i)
                return true
            }
        return false
    }

    onActiveFocusChanged: if (!activeFocus && visible) close()
}
