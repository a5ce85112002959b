import QtQuick 2.15
import "../../fonts"
import "../../js/bytesToString.js" as Size

// "<free> available of <total>", both sizes in the given colour.
Text {
    id: root

    property real totalCapacity: 0
    property real freeCapacity: 0
    property color capacityColor: "#616161"

    function _coloured(bytes) {
        return "<font color='%1'>%2</font>".arg(String(capacityColor)).arg(Size.bytesToString(bytes))
    }

    textFormat: Text.RichText
    text: qsTr("%1 available of %2").arg(_coloured(freeCapacity)).arg(_coloured(totalCapacity))
    color: "#a1a1a1"
    font.family: RobotoRegular.name
    font.pixelSize: 13
}
