import QtQuick 2.15
import "../KvSelectionList"
import "."

// A combo box whose category rows (`isCategory`) are drawn dimmed among the ordinary rows.
KvComboBox {
    id: root

    readonly property color categoryTextColor: "#99616161"

    dropList.delegate: Component {
        BasicListDelegate {
            hostID: root.dropList
            txtInfo.color: model.isCategory === true ? root.categoryTextColor
                           : (root.dropDownPanelListTextColor !== undefined ? root.dropDownPanelListTextColor
                                                                             : root.txtInfo.color)
        }
    }
}
