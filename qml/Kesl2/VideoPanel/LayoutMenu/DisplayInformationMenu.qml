import QtQuick 2.15
import "../../fonts"
import "../../KorvQuick/KvRightClickMenu"
import "."

// The display-information sub-menu: the cell's information on or off, the same for all cells, and
// the editor of what the information shows.
KvRightClickMenu {
    id: root
    objectName: "displayInformationMenu"

    property var cellBase: null

    signal showDisplayInformationItemClicked(bool checked)
    signal showDisplayInformationToAllItemClicked(bool checked)
    signal openEditDisplayInformationPanel()
    signal clicked()

    optTxtFamily: RobotoRegular.name
    menuModel: [
        MenuOption {
            id: cellOpt
            text: qsTr("Show display information"); hasCheckBox: true; toggled: true
            action: function (checked) { root.showDisplayInformationItemClicked(checked) }
        },
        MenuOption {
            id: allOpt
            text: qsTr("Show display information on all"); hasCheckBox: true; toggled: true
            action: function (checked) { root.showDisplayInformationToAllItemClicked(checked) }
        },
        MenuOption {
            text: qsTr("Edit display information")
            action: function () { root.openEditDisplayInformationPanel() }
        }
    ]

    function setup(cell, cellInfoVisible, showAllCamInfo) {
        cellBase = cell
        cellOpt.checked = !!cellInfoVisible
        allOpt.checked = !!showAllCamInfo
        refresh()
    }

    onOptionSelected: {
        menuModel[index].action(checked)
        clicked()
    }
}
