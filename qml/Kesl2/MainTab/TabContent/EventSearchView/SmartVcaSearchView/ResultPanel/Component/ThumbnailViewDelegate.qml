import QtQuick 2.15
import "../../../../../../Common/Loading"
import "../../../../../../Common/Button"
import "../../../../../../fonts"
import "../../.."

// One event of the grid: its picture (a loading ring until the answer, the no-image picture after
// an empty one), the event type, the description, the time and "station - device". One second after
// it is made it asks the view for its picture; the view answers every cell, and the cell takes the
// answer of its own query id. A frame marks the current cell; hovering shows a play button.
Item {
    id: root

    property var view: null
    property int row: -1
    property string deviceID: ""
    property real timestamp: 0
    property string title: ""
    property string description: ""
    property string time: ""
    property string stationDevice: ""
    property bool current: false
    property color frameColor: "#1c8cd4"
    property int pictureHeight: 90
    property int askDelay: 1000
    property int queryId: -1
    property string imageSource: ""
    property bool answered: false
    readonly property bool hovered: hover.hovered

    signal clicked(int row)
    signal doubleClicked(int row)
    signal playClicked(int row)

    function takeAnswer(id, source) {
        if (id !== queryId)
            return
        imageSource = source
        answered = true
    }

    HoverHandler { id: hover }

    Timer {
        id: ask
        interval: root.askDelay
        running: true
        onTriggered: if (root.view) root.queryId = root.view.askSnapshot(root.deviceID, root.timestamp,
                                                                         picture.width, picture.height)
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2.5
        color: "#1f2326"

        MouseArea {
            id: area
            anchors.fill: parent
            onClicked: root.clicked(root.row)
            onDoubleClicked: root.doubleClicked(root.row)
        }

        Item {
            id: pictureArea
            width: parent.width
            height: root.pictureHeight
            Image {
                id: picture
                objectName: "cellPicture"
                anchors.fill: parent
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                source: root.imageSource
                visible: root.imageSource !== ""
            }
            NoImage {
                objectName: "cellNoImage"
                anchors.fill: parent
                visible: root.answered && root.imageSource === ""
            }
            Loading {
                objectName: "cellLoading"
                anchors.centerIn: parent
                radius: 16
                visible: !root.answered
            }
            IconTextButton {
                objectName: "cellPlayButton"
                anchors.centerIn: parent
                width: 48
                height: 48
                extraWidth: 0
                extraHeight: 0
                z: 2
                visible: root.hovered
                iconSource: "../../../../../../img/icon_global_play.svg"
                onClicked: root.playClicked(root.row)
            }
        }
        Column {
            anchors.top: pictureArea.bottom
            anchors.topMargin: 8
            x: 10
            width: parent.width - 20
            spacing: 4
            Text {
                objectName: "cellTitle"
                width: parent.width
                text: root.title
                color: "#ffffff"
                font.family: RobotoRegular.name
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            Text {
                objectName: "cellDescription"
                width: parent.width
                text: root.description
                color: "#c8ccd0"
                font.family: RobotoRegular.name
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            Text {
                objectName: "cellTime"
                width: parent.width
                text: root.time
                color: "#a0a4a8"
                font.family: RobotoRegular.name
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            Text {
                objectName: "cellStationDevice"
                width: parent.width
                text: root.stationDevice
                color: "#a0a4a8"
                font.family: RobotoRegular.name
                font.pixelSize: 13
                elide: Text.ElideRight
            }
        }
    }
    Rectangle {
        objectName: "cellFrame"
        anchors.fill: parent
        anchors.margins: 1
        color: "transparent"
        border.width: 2
        border.color: root.frameColor
        visible: root.current
    }
}
