import QtQuick 2.15
import "../../fonts"
import "../../js/SrvDateCtrl.js" as SrvDateCtrl

// One bookmark of the thumbnail view: its picture (or the placeholder once the picture failed),
// the time band "hh:mm:ss - hh:mm:ss" at the bottom, a round play button in the middle whose icon is
// 18 % of the cell's width, and a frame while selected. A left or right press on the cell is
// backgroundClicked(mouse); a click on the button plays.
Item {
    id: root

    property real startTimestamp: 0
    property real endTimestamp: 0
    // "" while waiting, "failed" for no picture, else the picture's source
    property string snapshotSource: ""
    property bool stereo: false
    property bool selected: false
    readonly property bool snapshotFailed: snapshotSource === "failed"
    readonly property alias picture: picture
    readonly property alias playButton: play
    readonly property alias timeText: time

    signal backgroundClicked(var mouse)
    signal playButtonClicked()

    function timeOf(t) {
        var s = SrvDateCtrl.getFormattedStr(Number(t), "hh:mm:ss")
        return s === undefined ? "" : String(s)
    }

    clip: true

    Rectangle { anchors.fill: parent; color: "#24272a" }
    Image {
        id: picture
        objectName: "cellPicture"
        width: root.stereo ? root.width * 2 : root.width
        height: root.height
        asynchronous: true
        cache: false
        fillMode: root.stereo ? Image.PreserveAspectFit : Image.Stretch
        horizontalAlignment: Image.AlignLeft
        source: root.snapshotSource !== "" && !root.snapshotFailed ? root.snapshotSource : ""
    }
    SnapshotOverlay {
        objectName: "snapshotOverlay"
        picture: picture
        visible: root.stereo && picture.status === Image.Ready
    }
    NoSnapshot {
        objectName: "noSnapshot"
        anchors.fill: parent
        visible: root.snapshotFailed || picture.status === Image.Error
    }
    MouseArea {
        objectName: "cellArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: root.backgroundClicked(mouse)
    }
    Rectangle {
        id: band
        objectName: "timeBand"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 24
        color: "#4C000000"
        Text {
            id: time
            objectName: "cellTime"
            anchors.centerIn: parent
            text: root.timeOf(root.startTimestamp) + " - " + root.timeOf(root.endTimestamp)
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 12
            textFormat: Text.PlainText
        }
    }
    Rectangle {
        id: play
        objectName: "cellPlayButton"
        readonly property real iconSize: root.width * 0.18
        anchors.centerIn: parent
        width: iconSize * 1.6
        height: width
        radius: width / 2
        color: playArea.containsMouse ? "#99000000" : "#66000000"
        Image {
            objectName: "cellPlayIcon"
            anchors.centerIn: parent
            width: play.iconSize
            height: play.iconSize
            sourceSize: Qt.size(width, height)
            source: "../../img/btn_bookmark_play.svg"
        }
        MouseArea {
            id: playArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.playButtonClicked()
        }
    }
    Rectangle {
        objectName: "selectionFrame"
        anchors.fill: parent
        color: "transparent"
        border.color: "#3498db"
        border.width: 3
        visible: root.selected
    }
}
