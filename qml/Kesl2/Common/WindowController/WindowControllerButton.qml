import QtQuick 2.15
import QtQuick.Window 2.15
import "../Tooltip"

// One window button: an icon with normal, hover and pressed forms (greyed while the window is
// inactive and the button is not hovered), left button only, and a tip that shows after
// tipDelay of hovering at the pointer moved by tipOffset, kept inside tipHost.
Item {
    id: root

    property url iconSource
    property url iconHoverSource: iconSource
    property url iconPressedSource: iconSource
    property url iconInactiveSource: iconSource
    property bool windowActive: Window.active
    property string tipText
    property string tipObjectName
    property Item tipHost: null
    property point tipOffset: Qt.point(0, 20)
    property int tipDelay: 1000
    property int iconSize: 16
    readonly property alias hovered: area.containsMouse
    readonly property alias pressed: area.pressed

    signal clicked()

    Image {
        objectName: "windowButtonIcon"
        anchors.centerIn: parent
        width: root.iconSize; height: root.iconSize
        sourceSize: Qt.size(width, height)
        source: root.pressed ? root.iconPressedSource
              : root.hovered ? root.iconHoverSource
              : root.windowActive ? root.iconSource : root.iconInactiveSource
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onEntered: tipTimer.restart()
        onExited: root.hideTip()
        onClicked: {
            root.hideTip()
            root.clicked()
        }
    }

    Timer {
        id: tipTimer
        interval: root.tipDelay
        onTriggered: root.showTip()
    }

    property Tooltip tip: null

    function showTip() {
        if (!tipHost || tipText === "")
            return
        if (!tip)
            tip = tipComponent.createObject(tipHost)
        var p = area.mapToItem(tipHost, area.mouseX + tipOffset.x, area.mouseY + tipOffset.y)
        tip.arrowX = Math.max(0, Math.min(p.x, tipHost.width - tip.width))
        tip.arrowY = Math.max(0, Math.min(p.y, tipHost.height - tip.height))
        tip.show()
    }
    function hideTip() {
        tipTimer.stop()
        if (tip)
            tip.hide()
    }
    Component.onDestruction: if (tip) tip.destroy()

    Component {
        id: tipComponent
        Tooltip {
            objectName: root.tipObjectName
            visible: false
            z: 1000
            text: root.tipText
            showArrow: false
        }
    }
}
