import QtQuick 2.15
import "../../Tooltip"
import "../../../fonts"
import "InformationBar.js" as InformationBar

// One information bar of a camera cell: its entries in a row (the status badge, texts), sized by
// the cell; a row too long for the bar ends in "...". Clicks go through to the cell; a pointer
// resting over the bar for hoverDelay ms shows every text in a tooltip just below it.
Rectangle {
    id: root

    property size cellSize: Qt.size(400, 200)
    property var info: []
    property int hoverDelay: 1000
    readonly property alias spacing: row.spacing
    readonly property bool overflowing: row.width + 2 * rowArea.x > width

    color: "#25282b"
    height: sizes.infoBarHeight

    TextSizeCtrl {
        id: sizes
        visible: false
        width: root.cellSize.width
        height: root.cellSize.height
    }

    Item {
        id: rowArea
        x: 4
        width: root.width - 2 * x
        height: root.height
        clip: true

        Row {
            id: row
            objectName: "informationRow"
            height: parent.height
            spacing: 18

            Repeater {
                // by count: new values of the same entries update the shown ones in place
                model: Array.isArray(root.info) ? root.info.length : 0
                delegate: Loader {
                    readonly property var entry: root.info[index] || ({})
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: entry.type === "status" ? statusEntry : textEntry
                }
            }
        }
    }

    Component {
        id: statusEntry
        CameraStatusIcon {
            objectName: "statusEntry"
            isLive: !!parent.entry.value[0]
            isRecording: !!parent.entry.value[1]
            height: sizes.statusHeight
            margin: sizes.statusMargin
            outsideDiameter: sizes.statusOutsideDiameter
            insideDiameter: sizes.statusInsideDiameter
            fontSize: sizes.statusFontPixelSize
        }
    }

    Component {
        id: textEntry
        Text {
            objectName: "textEntry"
            text: String(parent.entry.value === undefined ? "" : parent.entry.value)
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: sizes.fontPixelSize
        }
    }

    Rectangle {
        objectName: "overflowMark"
        visible: root.overflowing
        anchors.right: parent.right
        width: dots.implicitWidth + 5
        height: root.height
        color: root.color

        Text {
            id: dots
            anchors.centerIn: parent
            text: "..."
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: sizes.fontPixelSize
        }
    }

    MouseArea {
        id: hover
        objectName: "informationBarHover"
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        hoverEnabled: true
        onPositionChanged: rest.restart()
        onEntered: rest.restart()
        onExited: {
            rest.stop()
            tip.close()
        }
    }

    Timer {
        id: rest
        interval: root.hoverDelay
        onTriggered: {
            var text = InformationBar.getTooltipText(root.info)
            if (text === "")
                return
            tip.text = text
            tip.x = hover.mouseX
            tip.y = hover.mouseY + 15
            tip.open()
        }
    }

    Tooltip2 {
        id: tip
        objectName: "informationBarTip"
        delay: 0
    }
}
