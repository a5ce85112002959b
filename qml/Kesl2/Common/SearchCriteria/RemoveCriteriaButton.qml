import QtQuick 2.15
import "."

// The button at the right end of a criteria row that removes the row; as high as the row's boxes.
//   RemoveCriteriaButton { anchors.right: parent.right; enabled: row.index > 0 }
CriteriaIconButton {
    height: 32
    iconSource: "../../img/btn_config_remove.svg"
}
