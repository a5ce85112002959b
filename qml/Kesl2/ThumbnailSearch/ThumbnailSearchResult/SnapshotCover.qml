import QtQuick 2.15
import "../ThumbnailSearch.js" as Search

// The hover layer of a cell: its time at the top, the hover preview and the play and zoom strip.
// A click selects the cell, a double click zooms into its step.
MouseArea {
    id: root

    property real timestamp: 0
    property real nextTimestamp: 0
    property int intervalSec: 0
    property bool empty: true
    property string locID: ""
    property string relayPath: ""
    property bool sideBySide: false
    readonly property bool zoomable: intervalSec > 1
    readonly property alias preview: previewLoader.item
    // made at the first hover: a grid of a hundred cells is filled faster without a hundred strips
    readonly property var strip: stripLoader.item
    property bool everHovered: false
    readonly property bool previewShowing: previewLoader.item !== null && previewLoader.item.showing

    signal play()
    signal zoomIn()
    signal selected()

    function hideControls() {
        if (strip)
            strip.state = "hide"
    }

    hoverEnabled: true
    clip: true
    acceptedButtons: Qt.LeftButton

    onClicked: root.selected()
    onDoubleClicked: root.zoomIn()
    property bool previewActive: false
    // the pointer is on the cover, its strip and buttons included; the pointer passing from the
    // cover onto a button leaves one and enters the other, so the answer waits for both
    readonly property bool pointerOn: core.pointerOn
    onContainsMouseChanged: Qt.callLater(core.recheck)
    Connections {
        target: root.strip
        function onHoveredChanged() { Qt.callLater(core.recheck) }
    }
    QtObject {
        id: core
        property bool pointerOn: false
        function recheck() { pointerOn = root.containsMouse || (root.strip !== null && root.strip.hovered) }
    }
    onPointerOnChanged: {
        if (pointerOn)
            everHovered = true
        if (strip)
            strip.state = pointerOn ? (strip.hovered ? "show" : "peek") : "hide"
        if (!pointerOn && previewLoader.item)
            previewLoader.item.stop()
        previewActive = pointerOn && !empty && zoomable
    }

    onPositionChanged: if (previewLoader.item) previewLoader.item.pointAt(mouse.x)

    // made only while shown: a grid of a hundred cells is filled faster without a hundred texts laid
    // out that show only under the pointer
    Loader {
        objectName: "coverTime"
        readonly property string text: visible ? Search.timeText(root.timestamp) : ""
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.pointerOn && !root.empty && !root.previewShowing
        active: visible
        sourceComponent: CoverTimeText { text: parent ? parent.text : "" }
    }

    Loader {
        id: previewLoader
        objectName: "previewLoader"
        anchors.fill: parent
        active: root.previewActive
        // the pointer is already somewhere on the cover
        onLoaded: item.pointAt(root.mouseX)
        sourceComponent: PreviewViewer {
            timestamp: root.timestamp
            nextTimestamp: root.nextTimestamp
            locID: root.locID
            relayPath: root.relayPath
            sideBySide: root.sideBySide
            Component.onCompleted: start()
        }
    }

    // not sized: the strip places itself against the cover
    Loader {
        id: stripLoader
        z: 2
        active: root.everHovered
        onLoaded: item.state = root.pointerOn ? "peek" : "hide"
        sourceComponent: SnapshotCoverControlPanel {
            objectName: "coverStrip"
            coverHeight: root.height
            width: root.width
            playEnabled: !root.empty
            zoomEnabled: root.zoomable
            zoomTip: qsTr("More snapshots from %1 to %2").arg(Search.timeText(root.timestamp))
                                                         .arg(Search.timeText(root.nextTimestamp))
            onHoveredChanged: if (root.pointerOn || hovered) state = hovered ? "show" : "peek"
            onPlay: root.play()
            onZoom: root.zoomIn()
        }
    }
}
