import QtQuick 2.15
import "../../../KorvQuick/KvSelectionList"
import "../../Loading"
import "../../Tooltip"
import "../../../fonts"

// The list pop-up of the PTZ panel (presets or patrols): the plug-in's list model, sorted by name
// and kept sorted, in rows of 40 px. While the list is asked for, a spinner shows; an empty list
// says so. A click chooses a row (`chosen(id)`); resting on a row shows its whole name after a
// second.
PTZPanel {
    id: root

    property var model: null
    property bool busy: false
    property string emptyText: ""
    property int busyTimeout: 10000

    signal chosen(string id)

    width: 215
    height: 220

    // The request went out (true) or could not (false: nothing will answer).
    function waitForAnswer(sent) {
        busy = !!sent
        if (busy)
            busyLimit.restart()
    }
    function answered() {
        busy = false
        busyLimit.stop()
    }

    onModelChanged: if (model && typeof model.SortByRoleAndKeep === "function") model.SortByRoleAndKeep("nameRole", true)
    onClosed: tip.hide()

    Item {
        anchors.fill: parent

        KvSelectionList {
            id: list
            objectName: "ptzList"
            x: 15
            y: parent.height - 15 - height
            width: list.listInfo.contentHeight > height ? 200 : 185
            height: 160
            itemHeight: 40
            color: "transparent"
            visible: !root.busy && count > 0
            readonly property int count: root.model && root.model.count !== undefined ? root.model.count : 0
            listFontFamily: RobotoRegular.name
            model: root.model
            onItemClicked: {
                tip.hide()
                root.chosen(id)
            }
            onItemEntered: {
                tip.pending = { row: index, name: name }
                tipDelay.restart()
            }
            onItemExited: {
                tipDelay.stop()
                tip.hide()
            }
        }

        Connections {
            target: list.listInfo
            function onMovingChanged() {
                tipDelay.stop()
                tip.hide()
            }
        }

        Text {
            objectName: "ptzListEmpty"
            anchors.centerIn: list
            visible: !root.busy && list.count === 0
            text: root.emptyText
            color: "#cfcfcf"
            textFormat: Text.PlainText
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }

        LoadingSmall {
            objectName: "ptzListBusy"
            anchors.centerIn: list
            width: 20
            height: 20
            visible: root.busy
        }

        Timer {
            id: tipDelay
            interval: 1000
            onTriggered: {
                var p = tip.pending
                if (!p)
                    return
                var rowTop = p.row * list.itemHeight - list.listInfo.contentY
                tip.text = p.name
                tip.arrowX = list.x + list.width / 2
                tip.arrowY = list.y + rowTop
                tip.show()
            }
        }

        Tooltip {
            id: tip
            objectName: "ptzListTip"
            property var pending: null
            visible: false
            z: 20
            arrowDirection: direct.up
        }
    }

    Timer {
        id: busyLimit
        interval: root.busyTimeout
        onTriggered: root.busy = false
    }
}
