import QtQuick 2.15
import "../../../fonts"
import "."

// One result tile: the still of the activity (the no-image picture when there is none or it does
// not load), where it happened (smart search I: the trigger rectangle; smart search II: the
// detected cells), a cover once played and a border while selected. Hovering offers play and the
// activity's length. A click selects, a double click asks to show the still (`play(snapshot)`),
// the play cover asks to select and play.
Item {
    id: root

    property bool visited: false
    property bool isStereoCam: false
    property bool selected: false
    property bool usingSmartSearchII: false
    property string snapshotSource: ""
    property int durationSec: 0
    property var triggerRegion: null
    property var srcResolution: null
    property var areaList: null
    readonly property bool hovered: area.containsMouse || playCover.hovered
    readonly property bool showsNoImage: noImage.visible
    readonly property rect triggerRect: logic.scaledRegion(triggerRegion, srcResolution, width, height)

    signal select()
    signal play(var snapshot)
    signal selectAndPlay()

    SnapshotLogic { id: logic }

    Rectangle {
        anchors.fill: parent
        color: "#000000"
    }
    // a side-by-side camera shows its left picture
    Item {
        anchors.fill: parent
        clip: true
        Image {
            id: picture
            objectName: "snapshotImage"
            width: root.isStereoCam ? parent.width * 2 : parent.width
            height: parent.height
            source: root.snapshotSource
            fillMode: Image.Stretch
            asynchronous: true
            cache: false
        }
    }
    Image {
        id: noImage
        objectName: "snapshotNoImage"
        anchors.centerIn: parent
        visible: root.snapshotSource === "" || picture.status === Image.Error
        source: "../../../img/btn_global_noImage.svg"
    }
    Rectangle {
        objectName: "triggerRegionRect"
        visible: !root.usingSmartSearchII && !noImage.visible && width > 0 && height > 0
        x: root.triggerRect.x
        y: root.triggerRect.y
        width: root.triggerRect.width
        height: root.triggerRect.height
        color: "transparent"
        border.color: "#f23030"
        border.width: 2
    }
    DetectedResultArea {
        objectName: "detectedResultArea"
        anchors.fill: parent
        visible: root.usingSmartSearchII && !noImage.visible
        areaList: root.areaList ? root.areaList.areaList : []
        columns: root.areaList ? Number(root.areaList.columns) || 0 : 0
        rows: root.areaList ? Number(root.areaList.rows) || 0 : 0
    }
    Item {
        objectName: "visitedCover"
        anchors.fill: parent
        visible: root.visited
        Rectangle {
            anchors.fill: parent
            color: "#66000000"
        }
        Image {
            anchors { left: parent.left; top: parent.top; margins: 6 }
            source: "../../../img/icon_smartsearch_visited.svg"
        }
    }
    MouseArea {
        id: area
        objectName: "snapshotMouse"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.select()
        onDoubleClicked: root.play(root.snapshotSource)
    }
    Image {
        id: playCoverImage
        objectName: "playCover"
        anchors.centerIn: parent
        visible: root.hovered
        source: "../../../img/btn_smartsearch_play.svg"
        MouseArea {
            id: playCover
            objectName: "playCoverMouse"
            property bool hovered: containsMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.selectAndPlay()
        }
    }
    Text {
        objectName: "durationText"
        anchors { right: parent.right; bottom: parent.bottom; margins: 6 }
        visible: root.hovered
        text: logic.durationText(root.durationSec)
        color: "#ffffff"
        style: Text.Outline
        styleColor: "#000000"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    Rectangle {
        objectName: "selectedBorder"
        anchors.fill: parent
        visible: root.selected
        color: "transparent"
        border.color: "#30a2f2"
        border.width: 2
    }
}
