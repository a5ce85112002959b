import QtQuick 2.15
import "../../../../Common/RightClickMenu"
import "../../../../KorvQuick/KvRightClickMenu"

// The menu of a view in the tour being edited: its duration, or take it out of the tour.
RightClickMenu {
    id: root
    objectName: "tourDetailRightClickMenu"

    // the row of the view the menu was opened on
    property int index: -1

    signal durationClicked(int index)
    signal deleteClicked(int index)
    signal closed()

    menuModel: [
        OptionElement { text: qsTr("Duration") },
        OptionElement { text: qsTr("Delete") }
    ]

    onOptionSelected: {
        var row = root.index
        close()
        if (index === 0)
            durationClicked(row)
        else
            deleteClicked(row)
    }
    onVisibleChanged: if (!visible) closed()
}
