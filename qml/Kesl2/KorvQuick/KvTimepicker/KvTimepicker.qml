import QtQuick 2.15
import "../KvStateStyleRect"
import "../KvTip"
import "../KvActionDelayTimer"
import "../../js/Logger.js" as Logger
import "."

// A time of day edited block by block ("hh:mm" or "hh:mm:ss"). `time` always holds a checked
// "hh:mm:ss"; the blocks only hold what is being typed until a block reports done().
KvStateStyleRect {
    id: root

    property string time: "00:00:00"
    property bool beSixDigit: false
    property real blockWidth: 46
    property int inptFontPixelSize: 17
    property color bgColor: "#1a1d1f"
    property color editBgColor: "#1a1d1f"
    property bool editing: false
    property bool showTip: false
    property bool showDigitInfo: false
    property bool smallArrow: false
    property int tipInterval: 1000

    property alias inptTxtInfo: hrBlock.inptTxtInfo
    property alias displayTxtInfo: hrBlock.displayTxtInfo
    property alias colonTxtInfo: firstColon
    property alias hrMosCtrlObjName: hrBlock.mosCtrlObjName
    property alias minMosCtrlObjName: minBlock.mosCtrlObjName
    property alias secMosCtrlObjName: secBlock.mosCtrlObjName
    property alias hrInputBoxObjName: hrBlock.inputBoxObjName
    property alias minInputBoxObjName: minBlock.inputBoxObjName
    property alias secInputBoxObjName: secBlock.inputBoxObjName
    property alias tipInfo: tip
    readonly property var blocks: [hrBlock, minBlock, secBlock]

    signal entered()
    signal exited()
    signal updating()
    signal updated()

    width: 145
    height: 30
    border.width: 0
    color: editing ? editBgColor : bgColor

    // Returns the normalised "hh:mm:ss", or "" when a part is not a two-digit number within its limit.
    function normalise(text) {
        var parts = String(text).split(":")
        if (parts.length > 3)
            return ""
        while (parts.length < 3)
            parts.push("0")
        for (var i = 0; i < 3; ++i) {
            var p = parts[i].length === 0 ? "00" : (parts[i].length === 1 ? "0" + parts[i] : parts[i])
            if (!/^\d\d$/.test(p) || p > blocks[i].limit)
                return ""
            parts[i] = p
        }
        return parts.join(":")
    }
    function setTime(text) {
        if (text === undefined) {
            Logger.error("[ERROR] Set time value is not defined!!", "KvTimepicker")
            return false
        }
        var checked = normalise(text)
        if (checked === "") {
            Logger.error("[ERROR] Set time value is not correct!!", "KvTimepicker")
            return false
        }
        var parts = checked.split(":")
        for (var i = 0; i < 3; ++i)
            blocks[i].inptTxtInfo.text = parts[i]
        time = checked
        updated()
        return true
    }
    function storeBlocks() {
        setTime([hrBlock.inptTxtInfo.text, minBlock.inptTxtInfo.text, secBlock.inptTxtInfo.text].join(":"))
    }
    function getTime() {
        var parts = time.split(":")
        return { h: parts[0], m: parts[1], s: parts[2] }
    }
    function getHour() { return getTime().h }
    function getMinutes() { return getTime().m }
    function unfocusEditing() {
        for (var i = 0; i < 3; ++i)
            blocks[i].inptTxtInfo.focus = false
        root.forceActiveFocus()
        storeBlocks()
    }

    Component.onCompleted: {
        var parts = time.split(":")
        for (var i = 0; i < 3 && i < parts.length; ++i)
            blocks[i].inptTxtInfo.text = parts[i]
        blocks.forEach(function(block) {
            block.editingChanged.connect(editingFollower.restart)
            block.done.connect(storeBlocks)
            block.timeEditingUpdated.connect(function() { root.updating() })
            block.clicked.connect(function() { tip.visible = false })
        })
    }

    // Following the blocks a moment later keeps `editing` from dropping while focus moves on.
    Timer {
        id: editingFollower
        interval: 1
        onTriggered: root.editing = hrBlock.editing || minBlock.editing || secBlock.editing
    }

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onEntered: {
            root.entered()
            if (root.showTip)
                tipDelay.setTimeout(function() { tip.visible = true }, root.tipInterval, root)
        }
        onExited: {
            root.exited()
            tip.visible = false
        }
    }
    KvActionDelayTimer { id: tipDelay }

    Row {
        anchors.centerIn: parent
        DigitBlock {
            id: hrBlock
            limit: "23"
            width: root.blockWidth
            showDigitInfo: root.showDigitInfo
            displayTxtInfo.text: "h"
            inptTxtInfo.font.pixelSize: root.inptFontPixelSize
            onGoNext: minBlock.startEditing()
            onGoPrev: root.storeBlocks()
        }
        DigitColon { id: firstColon; height: root.height }
        DigitBlock {
            id: minBlock
            limit: "59"
            width: root.blockWidth
            showDigitInfo: root.showDigitInfo
            displayTxtInfo.text: "m"
            inptTxtInfo.font.pixelSize: root.inptFontPixelSize
            inptTxtInfo.font.family: hrBlock.inptTxtInfo.font.family
            displayTxtInfo.font.family: hrBlock.displayTxtInfo.font.family
            onGoNext: root.beSixDigit ? secBlock.startEditing() : root.storeBlocks()
            onGoPrev: hrBlock.startEditing()
        }
        DigitColon { visible: root.beSixDigit; height: root.height; font: firstColon.font; color: firstColon.color }
        DigitBlock {
            id: secBlock
            limit: "59"
            visible: root.beSixDigit
            width: root.blockWidth
            showDigitInfo: root.showDigitInfo
            displayTxtInfo.text: "s"
            inptTxtInfo.font.pixelSize: root.inptFontPixelSize
            inptTxtInfo.font.family: hrBlock.inptTxtInfo.font.family
            displayTxtInfo.font.family: hrBlock.displayTxtInfo.font.family
            onGoNext: root.storeBlocks()
            onGoPrev: minBlock.startEditing()
        }
    }

    KvTip {
        id: tip
        visible: false
        arrowX: root.width
        arrowY: 0
    }
}
