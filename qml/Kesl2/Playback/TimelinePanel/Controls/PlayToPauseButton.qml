import QtQuick 2.15
import "../../../KorvQuick/KvButton"
import "."

// A 40 x 40 play button that shows the play symbol, or the pause symbol while its direction runs.
// The rewind button is one turned by 180 degrees.
KvButton {
    id: root

    property bool isPlayButton: true
    readonly property alias sprite: symbol

    width: 40
    height: 40
    buttonColor: "transparent"
    disabledColor: "transparent"
    activeFocusOnPress: false
    // the whole button fades when disabled, not only its background
    opacity: enabled ? 1 : disabledOpacity

    PlayToPauseSprite {
        id: symbol
        anchors.centerIn: parent
        showPause: !root.isPlayButton
    }
}
