import QtQuick 2.15
import "../KvButton/KvIconTextButton"
import "."

// Content in a flickable with the product's thin bars: shown by policy ("AUTO" only when needed,
// "ENABLED" always, without track when nothing scrolls, "DISABLED" never), beside or over the
// content, with arrow buttons moving by 20 pixels and track presses that jump (animated when
// enableAnimation is set).
Rectangle {
    id: root

    default property alias content: inner.data
    property string verticalBarPolicy: ScrollBarType.auto
    property string horizontalBarPolicy: ScrollBarType.auto
    property bool scrollbarVerticalOverContent: false
    property bool scrollbarHorizontalOverContent: false
    property bool showVerticalCtrlBtn: true
    property bool showHorizontalCtrlBtn: true
    property int barWidth: 11
    property bool enableAnimation: false
    property int animateDuration: 300
    property bool showMoreContentLine: false
    property bool activeFocusOnPressButton: true
    property alias scrollBoundary: flick
    property alias verticalBar: vBar
    property alias horizontalBar: hBar
    property alias upwardBtn: upward
    property alias downwardBtn: downward
    property alias leftBtn: leftward
    property alias rightBtn: rightward
    property alias colVerticalBarCtrl: vColumn

    signal horizontalBarContainsMouseChanged(bool containsMouse)
    signal verticalBarContainsMouseChanged(bool containsMouse)
    signal positionChanged(var mouse)
    signal clicked(var mouse)
    signal entered()
    signal exited()
    signal scrollStarted()
    signal scrollEnded()

    readonly property real maxContentY: Math.max(0, flick.contentHeight - flick.height)
    readonly property real maxContentX: Math.max(0, flick.contentWidth - flick.width)

    function scrollToYPosition(y) { core.moveY(y, false) }
    function addContentYPosition(d) { core.moveY(flick.contentY + d, false) }
    function addContentXPosition(d) { core.moveX(flick.contentX + d, false) }
    function scrollToEnd() { core.moveY(maxContentY, false) }
    function scrollToRight() { core.moveX(maxContentX, false) }
    function interactiveByWheel(dx, dy) {
        core.moveX(flick.contentX - dx, false)
        core.moveY(flick.contentY - dy, false)
    }

    width: 100
    height: 100
    color: "transparent"
    clip: true

    QtObject {
        id: core
        readonly property bool vNeeded: flick.contentHeight > flick.height
        readonly property bool hNeeded: flick.contentWidth > flick.width
        readonly property bool vTakesRoom: root.verticalBarPolicy !== ScrollBarType.disabled && !root.scrollbarVerticalOverContent
        readonly property bool hTakesRoom: root.horizontalBarPolicy !== ScrollBarType.disabled && !root.scrollbarHorizontalOverContent

        function shows(policy, needed) {
            return policy === ScrollBarType.enabled || (policy === ScrollBarType.auto && needed)
        }
        function moveY(y, animate) {
            var target = Math.max(0, Math.min(root.maxContentY, y))
            yAnim.stop()
            if (animate && root.enableAnimation) {
                yAnim.to = target
                yAnim.start()
            } else {
                flick.contentY = target
            }
        }
        function moveX(x, animate) {
            var target = Math.max(0, Math.min(root.maxContentX, x))
            xAnim.stop()
            if (animate && root.enableAnimation) {
                xAnim.to = target
                xAnim.start()
            } else {
                flick.contentX = target
            }
        }
    }

    Flickable {
        id: flick
        objectName: "scrollFlickable"
        width: root.width - (core.vTakesRoom ? root.barWidth : 0)
        height: root.height - (core.hTakesRoom ? root.barWidth : 0)
        contentWidth: Math.max(width, inner.childrenRect.x + inner.childrenRect.width)
        contentHeight: Math.max(height, inner.childrenRect.y + inner.childrenRect.height)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        onMovementStarted: root.scrollStarted()
        onMovementEnded: root.scrollEnded()

        MouseArea {
            width: flick.contentWidth
            height: flick.contentHeight
            hoverEnabled: true
            onClicked: root.clicked(mouse)
            onPositionChanged: root.positionChanged(mouse)
            onEntered: root.entered()
            onExited: root.exited()
            onWheel: {
                root.interactiveByWheel(wheel.angleDelta.x / 8, wheel.angleDelta.y / 8)
                wheel.accepted = true
            }
        }
        Item {
            id: inner
            objectName: "scrollContent"
            width: flick.contentWidth
            height: flick.contentHeight
        }
    }

    NumberAnimation { id: yAnim; target: flick; property: "contentY"; duration: root.animateDuration }
    NumberAnimation { id: xAnim; target: flick; property: "contentX"; duration: root.animateDuration }

    Column {
        id: vColumn
        objectName: "verticalBarColumn"
        x: root.width - root.barWidth
        width: root.barWidth
        height: flick.height
        visible: core.shows(root.verticalBarPolicy, core.vNeeded)
        KvIconTextButton {
            id: upward
            objectName: "scrollUpward"
            width: root.barWidth
            // never 0, even while hidden: a button first sized at 0 sizes itself to its picture
            height: root.barWidth
            extraWidth: 0
            extraHeight: 0
            buttonColor: "transparent"
            visible: root.showVerticalCtrlBtn
            activeFocusOnPress: root.activeFocusOnPressButton
            iconSource: "../../img/btn_scrollbar_upward.svg"
            onClicked: root.addContentYPosition(-20)
        }
        ScrollBar {
            id: vBar
            objectName: "verticalBar"
            width: root.barWidth
            height: vColumn.height - (root.showVerticalCtrlBtn ? upward.height + downward.height : 0)
            showTrack: core.vNeeded
            position: flick.visibleArea.yPosition
            pageSize: flick.visibleArea.heightRatio
            onSetPosition: core.moveY(newPosition * flick.contentHeight, !dragged)
            onContainsMouseChanged: root.verticalBarContainsMouseChanged(containsMouse)
        }
        KvIconTextButton {
            id: downward
            objectName: "scrollDownward"
            width: root.barWidth
            // never 0, even while hidden: a button first sized at 0 sizes itself to its picture
            height: root.barWidth
            extraWidth: 0
            extraHeight: 0
            buttonColor: "transparent"
            visible: root.showVerticalCtrlBtn
            activeFocusOnPress: root.activeFocusOnPressButton
            iconSource: "../../img/btn_scrollbar_downward.svg"
            onClicked: root.addContentYPosition(20)
        }
    }

    Row {
        id: hRow
        objectName: "horizontalBarRow"
        y: root.height - root.barWidth
        height: root.barWidth
        width: flick.width
        visible: core.shows(root.horizontalBarPolicy, core.hNeeded)
        KvIconTextButton {
            id: leftward
            objectName: "scrollLeftward"
            width: root.barWidth
            height: root.barWidth
            extraWidth: 0
            extraHeight: 0
            buttonColor: "transparent"
            visible: root.showHorizontalCtrlBtn
            activeFocusOnPress: root.activeFocusOnPressButton
            iconSource: "../../img/btn_scrollbar_leftward.png"
            onClicked: root.addContentXPosition(-20)
        }
        ScrollBar {
            id: hBar
            objectName: "horizontalBar"
            orientation: Qt.Horizontal
            height: root.barWidth
            width: hRow.width - (root.showHorizontalCtrlBtn ? leftward.width + rightward.width : 0)
            showTrack: core.hNeeded
            position: flick.visibleArea.xPosition
            pageSize: flick.visibleArea.widthRatio
            onSetPosition: core.moveX(newPosition * flick.contentWidth, !dragged)
            onContainsMouseChanged: root.horizontalBarContainsMouseChanged(containsMouse)
        }
        KvIconTextButton {
            id: rightward
            objectName: "scrollRightward"
            width: root.barWidth
            height: root.barWidth
            extraWidth: 0
            extraHeight: 0
            buttonColor: "transparent"
            visible: root.showHorizontalCtrlBtn
            activeFocusOnPress: root.activeFocusOnPressButton
            iconSource: "../../img/btn_scrollbar_rightward.png"
            onClicked: root.addContentXPosition(20)
        }
    }

    MoreContentLine {
        objectName: "moreContentTop"
        visible: root.showMoreContentLine && opacity > 0
        flickableArea: flick
        container: root
        position: MoreContentLinePosition.top
        y: 0
        width: flick.width
    }
    MoreContentLine {
        objectName: "moreContentBottom"
        visible: root.showMoreContentLine && opacity > 0
        flickableArea: flick
        container: root
        position: MoreContentLinePosition.bottom
        y: flick.height - height
        width: flick.width
    }
}
