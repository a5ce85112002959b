import QtQuick 2.15
import "../../../../fonts"

// One fact of the focused alarm: its caption above its value (cut with an ellipsis).
//   BasicInfoText { caption: qsTr("Station"); value: vm.stationName }
Column {
    id: root

    property string caption: ""
    property string value: ""

    spacing: 2
    Text {
        width: root.width
        text: root.caption
        color: "#8a9095"
        elide: Text.ElideRight
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }
    Text {
        objectName: root.objectName + "Value"
        width: root.width
        text: root.value
        color: "#ffffff"
        elide: Text.ElideRight
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
}
