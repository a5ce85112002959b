import QtQuick 2.15
import "../../../Common/Button"

// The synchronised-playback switch: a click turns it over and reports it; reset() turns it off
// without a word.
IconTextButton {
    id: root

    readonly property bool isSynchronous: core.on

    signal syncClicked()

    width: 30
    height: 30
    extraWidth: 0
    extraHeight: 0
    buttonColor: "transparent"
    disabledColor: "transparent"
    activeFocusOnPress: false
    iconSource: core.on ? "../../../img/icon_global_sync.svg" : "../../../img/icon_global_async.svg"
    iconSourceSize: Qt.size(24, 24)
    opacity: enabled ? 1 : disabledOpacity
    tooltip.text: qsTr("Synchronized playback")

    function reset() { core.on = false }

    onClicked: {
        core.on = !core.on
        flip.restart()
        syncClicked()
    }

    QtObject {
        id: core
        property bool on: false
    }
    SequentialAnimation {
        id: flip
        NumberAnimation { target: root; property: "scale"; to: 0.8; duration: 75 }
        NumberAnimation { target: root; property: "scale"; to: 1; duration: 75 }
    }
}
