import QtQuick 2.15
import "../../../Common/Button"

// The buttons of a bookmark range being chosen, shown over the export controls: "Add bookmark"
// applies the range and closes them, "Cancel" closes them. The add button slides in from 30 px to
// its place and fades in as they show.
Row {
    id: root

    readonly property bool isActive: core.active

    signal applyBookmark()
    signal closed()

    spacing: 8
    visible: core.active

    function open() {
        core.active = true
        slide.restart()
    }
    function close() {
        if (!core.active)
            return
        core.active = false
        closed()
    }

    QtObject {
        id: core
        property bool active: false
    }

    Item {
        width: addButton.width
        height: 30
        TextButton {
            id: addButton
            objectName: "addBookmarkButton"
            height: 30
            text: qsTr("Add bookmark")
            onClicked: {
                root.applyBookmark()
                root.close()
            }
        }
    }
    TextButton {
        objectName: "cancelBookmarkButton"
        height: 30
        text: qsTr("Cancel")
        onClicked: root.close()
    }

    ParallelAnimation {
        id: slide
        NumberAnimation { target: addButton; property: "x"; from: 30; to: 0; duration: 250 }
        NumberAnimation { target: addButton; property: "opacity"; from: 0; to: 1; duration: 500 }
    }
}
