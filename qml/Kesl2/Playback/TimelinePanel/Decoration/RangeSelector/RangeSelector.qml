import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../../fonts"
import "."

// A time range chosen on the timeline: a bar over it with a handle at each end. Pressing a handle
// makes its end the touched one; dragging it moves that end (the start stays left of the end, the
// width stays positive); dragging the bar moves both; a left click moves the nearer end there.
// Every change reports the range's centre. It fills the timeline it stands over and knows the
// timeline's span through visualHeadTimestamp and millisecondPerPixelSize; RangeControls supplies
// the conversions.
Item {
    id: root

    readonly property real start: core.start
    readonly property real end: core.end
    readonly property bool dragging: core.barDragging || leftHandle.dragging || rightHandle.dragging
    readonly property bool touchedLeft: core.touchedLeft
    readonly property real rangeCenterPosition: (posOf(core.start) + posOf(core.end)) / 2
    property bool invalid: false
    property string invalidText: ""
    property bool hoverCursorVisibled: false
    property real hoverCursorPosition: 0
    property real visualHeadTimestamp: 0
    property real millisecondPerPixelSize: 1
    property var getTimestampByPos: function (x) { return visualHeadTimestamp + x * millisecondPerPixelSize }
    property var getTimeDurationToPixel: function (ms) { return ms / millisecondPerPixelSize }
    property url handleSource: "../../../../img/timeline/section_handle.svg"
    property url handleHoverSource: "../../../../img/timeline/section_handle_hover.svg"

    signal clicked(var mouse, real pos)
    signal edited()
    signal exited(real restartTimestamp)
    signal centerPosChanged(real pos)
    signal updateDateTime(real timestamp)
    signal rangDragging()

    visible: false

    function posOf(t) { return getTimeDurationToPixel(t - visualHeadTimestamp) }
    function centre() { return (posOf(core.start) + posOf(core.end)) / 2 }
    function touchedTimestamp() { return core.touchedLeft ? core.start : core.end }

    function openSection(startTimestamp, endTimestamp) {
        setAttachBoundary(startTimestamp, endTimestamp)
        centerPosChanged(centre())
        dateTimer.restart()
        visible = true
    }
    function setAttachBoundary(sTime, eTime) {
        core.start = Math.min(sTime, eTime)
        core.end = Math.max(sTime, eTime)
    }
    function setExportRange(posX) {
        if (posX < centre()) {
            core.start = Math.min(getTimestampByPos(posX), core.end)
            core.touchedLeft = true
        } else {
            core.end = Math.max(getTimestampByPos(posX), core.start)
            core.touchedLeft = false
        }
    }
    // A time typed for the touched end: the range runs from it to the other end, whichever comes
    // first, and the end it became is the touched one.
    function moveTouchedEnd(t) {
        var other = core.touchedLeft ? core.end : core.start
        core.touchedLeft = t < other
        setAttachBoundary(Math.min(t, other), Math.max(t, other))
    }
    function resetExportSection() {
        visible = false
        dateTimer.stop()
        exited(touchedTimestamp())
        core.start = 0
        core.end = 0
        core.touchedLeft = false
    }

    QtObject {
        id: core
        property real start: 0
        property real end: 0
        property bool touchedLeft: false
        property bool barDragging: false
        property bool moved: false
        property real pressX: 0
        property real pressStart: 0
        property real pressEnd: 0

        function keep() {
            pressStart = start
            pressEnd = end
        }
    }

    onStartChanged: centerPosChanged(centre())
    onEndChanged: centerPosChanged(centre())

    // the date fields show the touched end once the range has settled
    Timer {
        id: dateTimer
        interval: 1
        onTriggered: root.updateDateTime(root.touchedTimestamp())
    }

    Rectangle {
        id: bar
        objectName: "rangeBar"
        x: root.posOf(core.start)
        width: Math.max(0, root.posOf(core.end) - x)
        height: 38
        anchors.verticalCenter: parent.verticalCenter
        color: root.invalid ? "#000000" : "#ffffff"
        opacity: root.invalid ? 0.3 : 0.2

        MouseArea {
            id: barArea
            objectName: "rangeBarArea"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            preventStealing: true
            onPressed: {
                core.pressX = mapToItem(root, mouse.x, 0).x
                core.moved = false
                core.keep()
            }
            onPositionChanged: {
                if (!(mouse.buttons & Qt.LeftButton))
                    return
                var d = mapToItem(root, mouse.x, 0).x - core.pressX
                if (!core.barDragging) {
                    if (Math.abs(d) < 3)
                        return
                    core.barDragging = true
                    core.moved = true
                    root.edited()
                }
                var shift = d * root.millisecondPerPixelSize
                core.start = core.pressStart + shift
                core.end = core.pressEnd + shift
                root.rangDragging()
            }
            onReleased: core.barDragging = false
            onCanceled: core.barDragging = false
            onClicked: {
                var pos = mapToItem(root, mouse.x, 0).x
                // the release of a drag is no click
                if (core.moved)
                    return
                if (mouse.button === Qt.LeftButton) {
                    root.setExportRange(pos)
                    root.edited()
                }
                root.clicked(mouse, pos)
            }
        }
    }

    Text {
        objectName: "rangeInvalidText"
        visible: root.invalid && root.invalidText !== ""
        anchors.centerIn: bar
        text: root.invalidText
        font.family: RobotoRegular.name
        font.pixelSize: 11
        color: (Preferences.settings.style && Preferences.settings.style.common
                && Preferences.settings.style.common.importantHintColorLight) || "#f8c066"
        style: Text.Outline
        styleColor: "#2b3033"
    }

    SectionHandle {
        id: leftHandle
        objectName: "leftHandle"
        x: bar.x - width / 2
        anchors.verticalCenter: bar.verticalCenter
        normalSource: root.handleSource
        hoverSource: root.handleHoverSource
        highlighted: core.touchedLeft
        onHandlePressed: {
            core.keep()
            core.touchedLeft = true
            root.edited()
        }
        onHandleDragging: {
            // the start stays left of the end
            var t = core.pressStart + distance * root.millisecondPerPixelSize
            core.start = Math.min(t, core.end - root.millisecondPerPixelSize)
        }
    }
    SectionHandle {
        id: rightHandle
        objectName: "rightHandle"
        x: bar.x + bar.width - width / 2
        anchors.verticalCenter: bar.verticalCenter
        normalSource: root.handleSource
        hoverSource: root.handleHoverSource
        highlighted: !core.touchedLeft
        onHandlePressed: {
            core.keep()
            core.touchedLeft = false
            root.edited()
        }
        onHandleDragging: {
            // the width stays positive
            var t = core.pressEnd + distance * root.millisecondPerPixelSize
            core.end = Math.max(t, core.start + root.millisecondPerPixelSize)
        }
    }

    // which way a click at the hover cursor would move the range
    Image {
        objectName: "rangeArrowLeft"
        visible: root.hoverCursorVisibled && root.hoverCursorPosition < root.rangeCenterPosition
        x: root.hoverCursorPosition - width - 6
        anchors.verticalCenter: parent.verticalCenter
        opacity: 0.5
        source: "../../../../img/timeline/range_arrow_left.svg"
    }
    Image {
        objectName: "rangeArrowRight"
        visible: root.hoverCursorVisibled && root.hoverCursorPosition >= root.rangeCenterPosition
        x: root.hoverCursorPosition + 6
        anchors.verticalCenter: parent.verticalCenter
        opacity: 0.5
        source: "../../../../img/timeline/range_arrow_right.svg"
    }
}
