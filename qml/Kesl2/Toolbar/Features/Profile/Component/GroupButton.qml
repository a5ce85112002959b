import QtQuick 2.15
import "../../../../Common/Button"

// A group's toolbar button: toggled on, it opens the list of the group's buttons under itself.
Item {
    id: root

    property int groupType: 0
    property url iconSource
    property string tipText: ""
    // Handed to every item's action when it is clicked.
    property var toolbar: null
    readonly property int optionCount: d.options.length
    readonly property var options: d.options
    readonly property alias checked: button.checked
    readonly property alias selectionList: list

    width: 40
    height: 40

    // Adds buttons of this group ({ action, text, subGroup, show, ... }); hidden ones are left out.
    function appendButtons(buttons) {
        var all = d.options.slice()
        for (var i = 0; i < buttons.length; ++i) {
            if (buttons[i].show !== false)
                all.push(buttons[i])
        }
        d.options = all
    }
    function clear() {
        list.close()
        d.options = []
    }

    QtObject {
        id: d
        property var options: []
    }

    ToolbarButton {
        id: button
        anchors.fill: parent
        btnObjName: root.objectName + "_button"
        iconSource: root.iconSource
        tipText: root.tipText
        checkable: true
        onCheckedChanged: {
            if (checked && !list.opened)
                list.open()
            else if (!checked && list.opened)
                list.close()
        }
    }

    GroupSelectionList {
        id: list
        objectName: root.objectName + "_list"
        // under the button, right edges aligned: the buttons sit at the bar's right end
        x: root.width - width
        y: root.height
        options: d.options
        toolbar: root.toolbar
        onClosed: button.checked = false
    }
}
