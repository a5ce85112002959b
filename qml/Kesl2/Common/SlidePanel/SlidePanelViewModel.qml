import QtQuick 2.15
import "."

// Open/closed state of a sliding side panel and its switch images.
Item {
    id: root

    readonly property string stateOpened: "opened"
    readonly property string stateClosed: "closed"
    property int position: SlidePosition.panelLeft
    readonly property bool isLeft: position === SlidePosition.panelLeft
    readonly property bool isRight: position === SlidePosition.panelRight
    readonly property bool isOpened: state === stateOpened
    // called when close() is asked of a panel that is already closed
    property var onClosed: function () {}

    state: stateClosed
    states: [State { name: root.stateOpened }, State { name: root.stateClosed }]

    function close() {
        if (state === stateClosed) {
            if (typeof onClosed === "function")
                onClosed()
            return
        }
        state = stateClosed
    }

    function toggleSwitch() {
        state = isOpened ? stateClosed : stateOpened
    }

    // The switch shows an arrow towards where the panel goes on a click.
    function getOpenStateImage(hovered) {
        return isLeft ? (hovered ? "qrc:/Kesl2/img/btn_slide_left_hover.svg" : "qrc:/Kesl2/img/btn_slide_left.svg")
                      : (hovered ? "qrc:/Kesl2/img/btn_slide_right_hover.svg" : "qrc:/Kesl2/img/btn_slide_right.svg")
    }
    function getCloseStateImage(hovered) {
        return isLeft ? (hovered ? "qrc:/Kesl2/img/btn_slide_right_hover.svg" : "qrc:/Kesl2/img/btn_slide_right.svg")
                      : (hovered ? "qrc:/Kesl2/img/btn_slide_left_hover.svg" : "qrc:/Kesl2/img/btn_slide_left.svg")
    }
}
