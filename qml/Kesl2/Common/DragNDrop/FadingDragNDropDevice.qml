import QtQuick 2.15

// The drag picture of a drag that ends by fading: in its "fadeout" state it fades over 200 ms and
// then destroys itself. `gone()` comes as it is destroyed, whoever destroys it, so that its owner can
// forget it.
DragNDropDevice {
    id: dragItem

    signal gone()

    states: State {
        name: "fadeout"
        PropertyChanges { target: dragItem; opacity: 0 }
    }
    transitions: Transition {
        to: "fadeout"
        SequentialAnimation {
            NumberAnimation { property: "opacity"; duration: 200 }
            ScriptAction { script: dragItem.destroy() }
        }
    }
    Component.onDestruction: gone()
}
