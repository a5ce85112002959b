import QtQuick 2.15
import "."

// Several tip lines stacked; empty texts are left out. Hides itself autoDisappearTime after it
// shows.
Rectangle {
    id: root
    property var contentList: []
    property Component contentDelegate: null
    property int autoDisappearTime: 6000

    visible: false
    color: "#fcfcb2"
    width: column.width
    height: column.height

    function getTipContent() {
        var lines = []
        for (var i = 0; i < contentList.length; ++i) {
            if (contentList[i] !== "" && contentList[i] !== undefined && contentList[i] !== null)
                lines.push(contentList[i])
        }
        return lines.join("\n")
    }

    onVisibleChanged: {
        if (visible)
            disappear.restart()
        else
            disappear.stop()
    }

    Column {
        id: column
        Repeater {
            id: lines
            model: root.contentList
            delegate: Loader {
                readonly property string lineText: modelData === undefined || modelData === null ? "" : String(modelData)
                visible: lineText !== ""
                active: visible
                sourceComponent: root.contentDelegate !== null ? root.contentDelegate : defaultLine
            }
        }
    }

    Component {
        id: defaultLine
        Tooltip {
            text: parent ? parent.lineText : ""
            showArrow: false
            enableAutoDisappear: false
            border.width: 0
        }
    }

    Timer {
        id: disappear
        interval: root.autoDisappearTime
        onTriggered: root.visible = false
    }
}
