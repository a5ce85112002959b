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

    onActiveFocusChanged: if (!activeFocus && visible) close()
}
