import QtQuick 2.15
import "../../fonts"

// The time cell of a table row: the play button while the row is hovered, then the time text.
Item {
    id: root
    property string text: ""
    property bool hovered: false
    readonly property alias playButton: play

    signal playBtnClicked(var mouse)

    SimplePlayButton {
        id: play
        objectName: "rowPlayButton"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: root.hovered
        onPlayBtnClicked: root.playBtnClicked(mouse)
    }
    Text {
        x: 40
        width: parent.width - x
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: root.text
        color: "#e6e6e6"
        font.family: RobotoRegular.name
        font.pixelSize: 13
    }
}
