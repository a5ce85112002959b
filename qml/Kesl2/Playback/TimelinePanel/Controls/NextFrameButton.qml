import QtQuick 2.15
import "../../../KorvQuick/KvButton"

// A 40 x 40 step button; each click nudges its arrow once (ten frames of 25 ms). The previous-frame
// button is one turned by 180 degrees.
KvButton {
    id: root

    width: 40
    height: 40
    buttonColor: "transparent"
    disabledColor: "transparent"
    activeFocusOnPress: false
    opacity: enabled ? 1 : disabledOpacity

    onClicked: nudge.restart()

    Image {
        id: arrow
        objectName: "stepSymbol"
        anchors.centerIn: parent
        width: 24
        height: 24
        sourceSize: Qt.size(24, 24)
        source: "../../../img/btn_timeliner_next_frame.svg"
    }
    SequentialAnimation {
        id: nudge
        NumberAnimation { target: arrow; property: "anchors.horizontalCenterOffset"; to: 4; duration: 125 }
        NumberAnimation { target: arrow; property: "anchors.horizontalCenterOffset"; to: 0; duration: 125 }
    }
}
