import QtQuick 2.15
import "../../../fonts"

// One latest bookmark: its recorded picture, a spinner until the picture comes, the no-image picture
// when there is none. Hovering a loaded one darkens it and offers play and, when allowed, delete.
// A stereo camera's picture holds both eyes side by side and is drawn twice as wide, so that the
// left eye fills the entry.
Item {
    id: root

    property string bookmarkID: ""
    property real startTime: 0
    property real endTime: 0
    property string source: ""
    // "loading", "loaded" or "none"
    property string snapshotState: "loading"
    property bool stereo: false
    property bool canDelete: false
    readonly property bool hovered: entryArea.containsMouse
    readonly property bool loaded: snapshotState === "loaded" && picture.status === Image.Ready

    signal play()
    signal remove()
    signal imageError()
    signal spunAway()

    width: 128
    height: 96
    clip: true

    function spinAway() { spin.restart() }

    Rectangle {
        anchors.fill: parent
        color: "#24272a"
    }
    Image {
        id: picture
        objectName: "bookmarkSnapshot"
        width: root.stereo ? root.width * 2 : root.width
        height: root.height
        fillMode: Image.Stretch
        cache: false
        asynchronous: true
        source: root.snapshotState === "loaded" ? root.source : ""
        onStatusChanged: if (status === Image.Error) root.imageError()
    }
    Image {
        objectName: "bookmarkNoImage"
        anchors.fill: parent
        visible: root.snapshotState === "none"
        source: "../../../img/bookmark/no_image.svg"
        sourceSize: Qt.size(128, 96)
    }
    Text {
        objectName: "bookmarkLoading"
        anchors.centerIn: parent
        visible: root.snapshotState === "loading"
        text: "\u25cc"
        color: "#afafaf"
        font.pixelSize: 24
        RotationAnimator on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite
                                       running: root.snapshotState === "loading" && root.visible }
    }

    // The buttons sit inside the area, so that it keeps the pointer while they have it.
    MouseArea {
        id: entryArea
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton

        Rectangle {
            objectName: "bookmarkHoverCover"
            anchors.fill: parent
            visible: root.hovered && root.loaded
            color: Qt.rgba(0, 0, 0, 0.5)

            Text {
                objectName: "bookmarkTimeText"
                x: 4
                y: 4
                width: parent.width - 8
                color: "#ffffff"
                font.family: RobotoRegular.name
                font.pixelSize: 11
                text: "%1\n%2 - %3".arg(Qt.formatDate(new Date(root.startTime), Qt.locale().dateFormat(Locale.ShortFormat)))
                                   .arg(Qt.formatTime(new Date(root.startTime), "hh:mm:ss"))
                                   .arg(Qt.formatTime(new Date(root.endTime), "hh:mm:ss"))
            }
            Image {
                objectName: "bookmarkPlayButton"
                anchors.centerIn: parent
                source: "../../../img/bookmark/btn_play.svg"
                sourceSize: Qt.size(32, 32)
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.play()
                }
            }
            Image {
                objectName: "bookmarkDeleteButton"
                visible: root.canDelete
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 4
                source: "../../../img/bookmark/btn_delete.svg"
                sourceSize: Qt.size(20, 20)
                MouseArea {
                    id: deleteArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.remove()
                }
                ToolTipText {
                    visible: deleteArea.containsMouse
                    text: qsTr("Delete")
                }
            }
        }
    }

    ParallelAnimation {
        id: spin
        NumberAnimation { target: root; property: "rotation"; to: 360; duration: 200 }
        NumberAnimation { target: root; property: "scale"; to: 0; duration: 200 }
        NumberAnimation { target: root; property: "opacity"; to: 0; duration: 200 }
        onFinished: root.spunAway()
    }
}
