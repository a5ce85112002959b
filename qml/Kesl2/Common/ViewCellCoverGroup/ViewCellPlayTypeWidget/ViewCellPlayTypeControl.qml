import QtQuick 2.15
import "../../Button"

// Switches a camera cell between live and playback: the button offers the other kind of play.
IconTextButton {
    id: root
    objectName: "viewCellPlayTypeControl"

    property bool isLive: true

    signal changeToLive()
    signal changeToPlayback()

    radius: 0
    buttonColor: "#99000000"
    disabledColor: "#99000000"
    iconSource: isLive ? "../../../img/btn_global_playback.svg" : "../../../img/btn_global_live.svg"
    tooltip.text: isLive ? qsTr("Replay") : qsTr("Live now")

    onClicked: {
        if (isLive)
            changeToPlayback()
        else
            changeToLive()
    }
}
