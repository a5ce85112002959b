import QtQuick 2.15

// A tree row's pointer area: resting on the row for the view's tip interval asks the view for the
// row's tip (`tipId`); leaving or the wheel hides it. Presses go on to the tree, after `rowPressed`.
MouseArea {
    id: area
    // the tree view: showTipInterval, showTip(point, id), hideTip()
    property var view: null
    property var tipId

    signal rowPressed()

    function hideTip() {
        tipTimer.stop()
        if (view)
            view.hideTip()
    }

    anchors.fill: parent
    hoverEnabled: true
    acceptedButtons: Qt.LeftButton
    onEntered: tipTimer.restart()
    onPositionChanged: {
        if (tipTimer.running)
            tipTimer.restart()
    }
    onExited: hideTip()
    onWheel: {
        hideTip()
        wheel.accepted = false
    }
    onPressed: {
        mouse.accepted = false
        area.rowPressed()
    }

    Timer {
        id: tipTimer
        interval: area.view ? area.view.showTipInterval : 1000
        onTriggered: {
            if (area.view && area.containsMouse)
                area.view.showTip(area.mapToItem(area.view, area.mouseX, area.mouseY), area.tipId)
        }
    }
}
