import QtQuick 2.15

// The play or pause symbol of a play button; a change fades one into the other over 150 ms.
Item {
    id: root

    property bool showPause: false
    property url playSource: "../../../img/btn_timeliner_play.svg"
    property url pauseSource: "../../../img/btn_timeliner_pause.svg"

    width: 40
    height: 40

    Image {
        objectName: "playSymbol"
        anchors.centerIn: parent
        width: 24
        height: 24
        sourceSize: Qt.size(24, 24)
        source: root.playSource
        opacity: root.showPause ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
    Image {
        objectName: "pauseSymbol"
        anchors.centerIn: parent
        width: 24
        height: 24
        sourceSize: Qt.size(24, 24)
        source: root.pauseSource
        opacity: root.showPause ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
}
