import QtQuick 2.15
import "../Panel"
import "."

// A side panel that slides in from the side of `position` when opened and out when closed. A click
// on its background takes the focus.
Panel {
    id: root

    property alias position: model.position
    property alias onClosed: model.onClosed
    readonly property alias isOpened: model.isOpened
    readonly property bool isRunning: slide.running
    // the slide's length; tests lower it
    property int slideDuration: 250
    property int slideEasing: Easing.OutCubic
    // the panel's offset from its place: 0 open, its width closed (to the panel's side)
    readonly property real slideOffset: offset.value

    color: "#34393d"
    clip: false

    function open() { model.state = model.stateOpened }
    function close() { model.close() }

    onBgClicked: forceActiveFocus()

    SlidePanelViewModel { id: model }

    QtObject {
        id: offset
        property real value: model.isOpened ? 0 : (model.isLeft ? -root.width : root.width)
        Behavior on value { NumberAnimation { id: slide; duration: root.slideDuration; easing.type: root.slideEasing } }
    }

    transform: Translate { x: offset.value }
}
