import QtQuick 2.15
import "."

// The product's bars around content that is either a plain item (moved into an inner flickable) or
// itself a flickable (a list or grid view), whose own scrolling the bars follow.
Item {
    id: root

    default property alias content: holder.data
    property string verticalBarPolicy: ScrollBarType.auto
    property string horizontalBarPolicy: ScrollBarType.auto
    property bool scrollbarVerticalOverContent: false
    property bool scrollbarHorizontalOverContent: false
    property int barWidth: 11
    property bool enableAnimation: false
    property int animateDuration: 300
    readonly property Flickable targetContent: core.target
    property alias verticalBar: vBar
    property alias horizontalBar: hBar

    signal scrollStarted()
    signal scrollEnded()
    signal scrollbarManipulated()

    function getVerticalBarWidth() { return vBar.visible ? barWidth : 0 }
    function scrollToYPosition(y) { core.moveY(y, false) }
    function addContentYPosition(d) { if (core.target) core.moveY(core.target.contentY + d, false) }
    function addContentXPosition(d) { if (core.target) core.moveX(core.target.contentX + d, false) }
    function scrollToEnd() { if (core.target) core.moveY(core.maxY(), false) }
    function interactiveByWheel(dx, dy) {
        if (!core.target)
            return
        core.moveX(core.target.contentX - dx, false)
        core.moveY(core.target.contentY - dy, false)
    }

    width: 100
    height: 100
    clip: true

    QtObject {
        id: core
        property Flickable target: null
        readonly property bool vTakesRoom: root.verticalBarPolicy !== ScrollBarType.disabled && !root.scrollbarVerticalOverContent
        readonly property bool hTakesRoom: root.horizontalBarPolicy !== ScrollBarType.disabled && !root.scrollbarHorizontalOverContent
        readonly property bool vNeeded: target ? target.contentHeight > target.height : false
        readonly property bool hNeeded: target ? target.contentWidth > target.width : false
        // The room the bars take from the content. A change of the content's size can change whether
        // a bar is needed, and a list lays out its rows again when its width changes, which can change
        // its height: taken at once, the room fed back into the very width update that caused it (and
        // the update stopped half-way). So a change takes effect on the next turn of the event loop;
        // the first room is taken when the content is adopted.
        property real vRoom: 0
        property real hRoom: 0
        readonly property real vRoomWanted: vTakesRoom && vBar.visible ? root.barWidth : 0
        readonly property real hRoomWanted: hTakesRoom && hBar.visible ? root.barWidth : 0

        function maxY() { return Math.max(0, target.contentHeight - target.height) }
        function maxX() { return Math.max(0, target.contentWidth - target.width) }
        function shows(policy, needed) {
            return policy === ScrollBarType.enabled || (policy === ScrollBarType.auto && needed)
        }
        function moveY(y, animate) {
            if (!target)
                return
            var v = Math.max(0, Math.min(maxY(), y))
            yAnim.stop()
            if (animate && root.enableAnimation) {
                yAnim.to = v
                yAnim.start()
            } else {
                target.contentY = v
            }
        }
        function moveX(x, animate) {
            if (!target)
                return
            var v = Math.max(0, Math.min(maxX(), x))
            xAnim.stop()
            if (animate && root.enableAnimation) {
                xAnim.to = v
                xAnim.start()
            } else {
                target.contentX = v
            }
        }
        // The first content child: scrolled itself when it is a flickable, else moved into ours.
        function adopt() {
            var given = []
            for (var i = 0; i < holder.children.length; ++i)
                if (holder.children[i] !== innerFlick)
                    given.push(holder.children[i])
            var first = given.length > 0 ? given[0] : null
            if (first && first.hasOwnProperty("contentY") && first.hasOwnProperty("visibleArea")) {
                first.width = Qt.binding(function () { return holder.width })
                first.height = Qt.binding(function () { return holder.height })
                target = first
            } else {
                for (var j = 0; j < given.length; ++j)
                    given[j].parent = innerContent
                target = innerFlick
            }
            vRoom = vRoomWanted
            hRoom = hRoomWanted
        }
    }

    Item {
        id: holder
        objectName: "scrollArea2Holder"
        width: root.width - core.vRoom
        height: root.height - core.hRoom

        Flickable {
            id: innerFlick
            objectName: "scrollArea2Inner"
            anchors.fill: parent
            visible: core.target === innerFlick
            contentWidth: Math.max(width, innerContent.childrenRect.x + innerContent.childrenRect.width)
            contentHeight: Math.max(height, innerContent.childrenRect.y + innerContent.childrenRect.height)
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Item { id: innerContent; width: innerFlick.contentWidth; height: innerFlick.contentHeight }
        }
    }

    Binding { target: core; property: "vRoom"; value: core.vRoomWanted; delayed: true }
    Binding { target: core; property: "hRoom"; value: core.hRoomWanted; delayed: true }

    Connections {
        target: core.target
        function onMovementStarted() { root.scrollStarted() }
        function onMovementEnded() { root.scrollEnded() }
    }

    NumberAnimation { id: yAnim; target: core.target; property: "contentY"; duration: root.animateDuration }
    NumberAnimation { id: xAnim; target: core.target; property: "contentX"; duration: root.animateDuration }

    ScrollBar {
        id: vBar
        objectName: "verticalBar2"
        x: root.width - root.barWidth
        width: root.barWidth
        height: holder.height
        visible: core.shows(root.verticalBarPolicy, core.vNeeded)
        showTrack: core.vNeeded
        position: core.target ? core.target.visibleArea.yPosition : 0
        pageSize: core.target ? core.target.visibleArea.heightRatio : 1
        onSetPosition: core.moveY(newPosition * core.target.contentHeight, !dragged)
        onClicked: root.scrollbarManipulated()
    }
    ScrollBar {
        id: hBar
        objectName: "horizontalBar2"
        orientation: Qt.Horizontal
        y: root.height - root.barWidth
        height: root.barWidth
        width: holder.width
        visible: core.shows(root.horizontalBarPolicy, core.hNeeded)
        showTrack: core.hNeeded
        position: core.target ? core.target.visibleArea.xPosition : 0
        pageSize: core.target ? core.target.visibleArea.widthRatio : 1
        onSetPosition: core.moveX(newPosition * core.target.contentWidth, !dragged)
        onClicked: root.scrollbarManipulated()
    }

    Component.onCompleted: core.adopt()
}
