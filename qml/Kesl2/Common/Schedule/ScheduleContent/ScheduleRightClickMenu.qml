import QtQuick 2.15
import "../../RightClickMenu"
import "../../../KorvQuick/KvRightClickMenu"

// The schedule surface's context menu: "Clear" removes the focused region (offered when the click
// was inside it), "Clear all" every region (offered when there are any). The menu is made when it
// opens and goes when it closes or loses the focus; its owner places it before opening it.
Loader {
    id: root

    property bool clearEnabled: false
    property bool clearAllEnabled: false
    readonly property bool opened: item !== null && item.visible

    signal clearClicked()
    signal clearAllClicked()

    function open() {
        active = true
        item.refresh()
        item.open()
    }
    function _dropHidden() {
        if (item && !item.visible)
            active = false
    }
    function close() {
        if (item)
            item.close()
        active = false
    }

    active: false
    z: 1000000

    QtObject {
        id: core
        property list<QtObject> options: [
            OptionElement { text: qsTr("Clear"); enabled: root.clearEnabled },
            OptionElement { text: qsTr("Clear all"); enabled: root.clearAllEnabled }
        ]
    }

    sourceComponent: RightClickMenu {
        objectName: "scheduleRightClickMenu"
        menuModel: core.options
        minWidth: 160
        onOptionSelected: {
            if (index === 0)
                root.clearClicked()
            else
                root.clearAllClicked()
            close()
        }
        // hidden (chosen, or the focus went elsewhere): dropped once its handler has returned,
        // unless it was opened again meanwhile
        onVisibleChanged: if (!visible) Qt.callLater(root._dropHidden)
    }
}
