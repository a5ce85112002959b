import QtQuick 2.15
import "."

// The button under the criteria rows that adds one.
//   AddCriteriaButton { tooltip.text: qsTr("Add criteria"); onClicked: logic.addRule() }
CriteriaIconButton {
    iconSource: "../../img/btn_global_add.svg"
}
