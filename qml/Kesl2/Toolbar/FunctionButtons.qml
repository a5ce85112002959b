import QtQuick 2.15

// The toolbar's row of group buttons. Each group gets the buttons mined for it; a group with no
// button to offer is not placed, and a group type is placed once, in group order.
Row {
    id: root

    // Handed to the actions of the buttons.
    property var toolbar: null
    readonly property var placedButtons: d.placed

    spacing: 4

    function addGroupButtons(groups, buttons) {
        var i
        for (i = 0; i < d.placed.length; ++i)
            d.placed[i].parent = null
        var sorted = groups.slice()
        sorted.sort(function (a, b) { return a.type - b.type })
        for (i = 0; i < sorted.length; ++i)
            sorted[i].button.clear()

        var placed = []
        var seen = ({})
        for (i = 0; i < sorted.length; ++i) {
            var group = sorted[i]
            if (seen[group.type])
                continue
            var own = buttons.filter(function (b) { return b.group === group.type })
            group.button.appendButtons(own)
            if (group.button.optionCount === 0)
                continue
            seen[group.type] = true
            group.button.toolbar = root.toolbar
            group.button.parent = root
            placed.push(group.button)
        }
        d.placed = placed
    }

    // Whether a group's list is open.
    function isButtonChecked() {
        for (var i = 0; i < d.placed.length; ++i) {
            if (d.placed[i].checked)
                return true
        }
        return false
    }

    QtObject {
        id: d
        property var placed: []
    }
}
