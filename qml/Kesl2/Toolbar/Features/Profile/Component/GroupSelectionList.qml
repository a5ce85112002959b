import QtQuick 2.15
import QtQuick.Controls 2.15
import KExtension.Preferences 1.0

// The list a group button opens: its buttons by sub-group in ascending order, a divider between
// sub-groups. It closes when it loses the focus or an item is chosen.
Popup {
    id: root

    property var options: []
    property var toolbar: null
    readonly property int itemHeight: 40
    readonly property int dividerHeight: 7
    readonly property int margin: 20
    // The rows: { divider } or { button }.
    readonly property var rows: {
        var sorted = root.options.slice()
        sorted.sort(function (a, b) { return (a.subGroup - b.subGroup) || (a.btnType - b.btnType) })
        var out = []
        for (var i = 0; i < sorted.length; ++i) {
            if (i > 0 && sorted[i].subGroup !== sorted[i - 1].subGroup)
                out.push({ divider: true })
            out.push({ divider: false, button: sorted[i] })
        }
        return out
    }

    width: 240
    // kept inside the window whatever the bar's width
    margins: 0
    padding: 0
    topPadding: margin
    bottomPadding: margin
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    background: Rectangle {
        color: (Preferences.settings.style && Preferences.settings.style.common
                && Preferences.settings.style.common.dialogBoxColor) || "#2a2d31"
        border.color: "#3a3e42"
    }

    contentItem: Column {
        id: column
        Repeater {
            model: root.rows
            delegate: Loader {
                width: root.width
                height: modelData.divider ? root.dividerHeight : root.itemHeight
                sourceComponent: modelData.divider ? dividerComponent : itemComponent
                // Looked up in the list itself: a model's copies of the rows lose their functions.
                property var row: root.rows[index]
            }
        }
    }

    Component {
        id: dividerComponent
        Item {
            objectName: "groupListDivider"
            width: root.width
            height: root.dividerHeight
            Rectangle { anchors.centerIn: parent; width: parent.width - 40; height: 1; color: "#4a4e52" }
        }
    }
    Component {
        id: itemComponent
        GroupDelegate {
            width: root.width
            height: root.itemHeight
            button: row.button
            tipParent: root.contentItem
            onChosen: {
                root.close()
                if (typeof button.action === "function")
                    button.action(root.toolbar)
            }
        }
    }
}
