import QtQuick 2.15
import "../../Common/RightClickMenu"
import "../../KorvQuick/KvRightClickMenu"

// The context menu of a device tree's node: add, rename, edit, delete and the device's web page,
// each shown by its flag. The menu is made when it opens and goes when it closes or loses the
// focus; its owner places it (at the pointer) before opening it.
Loader {
    id: root

    property bool canAdd: false
    property bool canRename: true
    property bool canEdit: false
    property bool canRemove: true
    property bool showMoreSettings: false
    property bool enabledAdd: true
    property bool enabledEdit: true
    property string rightClickMenuObjName: "deviceTreeRightClickMenu"
    readonly property bool opened: item !== null && item.visible

    signal addClicked()
    signal renameClicked()
    signal editClicked()
    signal removeClicked()
    signal moreSettingsClicked()

    // Opens the menu, unless nothing in it may be done.
    function open() {
        if (!(canAdd || canRename || canEdit || canRemove))
            return false
        active = true
        item.refresh()
        item.open()
        return true
    }
    function close() {
        if (item)
            item.close()
        active = false
    }
    function getOptionOfName(text) {
        for (var i = 0; i < core.options.length; ++i)
            if (core.options[i].text === String(text))
                return core.options[i]
        return null
    }

    active: false
    z: 1000

    QtObject {
        id: core
        property list<QtObject> options: [
            OptionElement { text: qsTr("Add"); hintText: "Add"; show: root.canAdd; enabled: root.enabledAdd },
            OptionElement { text: qsTr("Rename"); hintText: "F2"; show: root.canRename },
            OptionElement { text: qsTr("Edit"); hintText: "Edit"; show: root.canEdit; enabled: root.enabledEdit },
            OptionElement { text: qsTr("Delete"); hintText: "Delete"; show: root.canRemove },
            OptionElement { text: qsTr("More settings on Web"); show: root.showMoreSettings }
        ]

        function emitChoice(index) {
            switch (index) {
            case 0: root.addClicked(); break
            case 1: root.renameClicked(); break
            case 2: root.editClicked(); break
            case 3: root.removeClicked(); break
            case 4: root.moreSettingsClicked(); break
            }
        }
    }

    sourceComponent: RightClickMenu {
        objectName: root.rightClickMenuObjName
        menuModel: core.options
        onOptionSelected: {
            core.emitChoice(index)
            close()
        }
        // lost the focus: the menu hid itself; drop it once its handler has returned
        onVisibleChanged: if (!visible) Qt.callLater(root.close)
    }
}
