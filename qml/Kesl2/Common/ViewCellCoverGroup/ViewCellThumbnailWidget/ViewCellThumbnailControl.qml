import QtQuick 2.15
import "../../Button"

// Opens the thumbnail search of the cell's camera.
IconTextButton {
    objectName: "viewCellThumbnailControl"
    radius: 0
    extraWidth: 0
    extraHeight: 0
    buttonColor: "#99000000"
    disabledColor: "#99000000"
    iconSource: "../../../img/btn_global_thumbnail.svg"
    tooltip.text: qsTr("Thumbnail Search")
}
