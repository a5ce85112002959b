import QtQuick 2.15
import "../Common/RightClickMenu"
import "../KorvQuick/KvRightClickMenu"

// The menu of a custom layout: "Delete" alone. Made when it opens, gone when it closes or loses
// the focus; its owner places it (at the pointer) and keeps the layout it was opened for.
Loader {
    id: root

    readonly property bool opened: item !== null && item.visible

    signal clickRemove()

    function open() {
        active = true
        item.refresh()
        item.open()
    }
    function close() {
        if (item)
            item.close()
        active = false
    }

    active: false
    z: 1000

    QtObject {
        id: core
        property list<QtObject> options: [
            OptionElement { text: qsTr("Delete") }
        ]
    }

    sourceComponent: RightClickMenu {
        objectName: "layoutRightClickMenu"
        minWidth: 120
        menuModel: core.options
        onOptionSelected: {
            close()
            root.clickRemove()
        }
        // lost the focus: the menu hid itself; drop it once its handler has returned
        onVisibleChanged: if (!visible) Qt.callLater(root.close)
    }
}
