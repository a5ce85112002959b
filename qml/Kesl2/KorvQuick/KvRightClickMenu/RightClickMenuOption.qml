import QtQuick 2.15

// One row of KvRightClickMenu: check mark, text, hint and sub-menu arrow, or a separator line.
Item {
    id: row

    property var menu: null
    property var option: null
    property int optionIndex: -1
    readonly property real textWidth: label.implicitWidth
    readonly property real hintWidth: hint.text === "" ? 0 : hint.implicitWidth
    readonly property bool containsMouse: area.containsMouse
    property bool entering: false
    property alias subMenuTimer: restTimer

    visible: option.show
    width: menu.width
    height: option.isSeparationLine ? menu.separateItemHeight : menu.itemHeight
    opacity: option.enabled ? 1 : 0.3

    onTextWidthChanged: menu.autoResetWidthHeight()
    onHintWidthChanged: menu.autoResetWidthHeight()
    onVisibleChanged: menu.autoResetWidthHeight()

    Rectangle {
        visible: row.option.isSeparationLine
        x: row.menu.separateLineOffset
        width: row.width - 2 * row.menu.separateLineOffset
        height: 1
        anchors.verticalCenter: parent.verticalCenter
        color: "#d9d9d9"
    }
    Rectangle {
        id: background
        visible: !row.option.isSeparationLine
        anchors.fill: parent
        color: row.option.bgColor
        Rectangle {
            anchors.fill: parent
            visible: area.containsMouse || area.pressed
            color: area.pressed ? row.option.pressColor : "#000000"
            opacity: area.pressed ? 0.15 : row.option.hoverOpa
        }
        Image {
            objectName: "optionCheck"
            visible: row.option.hasCheckBox && row.option.checked
            width: 16
            height: 16
            x: (row.menu.checkBlock - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            source: row.menu.checkImg
        }
        Text {
            id: label
            objectName: "optionText"
            x: row.menu.checkBlock
            anchors.verticalCenter: parent.verticalCenter
            text: row.option.text
            textFormat: Text.PlainText
            color: row.menu.fontColor
            font.family: row.menu.optTxtFamily
            font.pixelSize: 14
        }
        Text {
            id: hint
            objectName: "optionHint"
            anchors.right: arrow.visible ? arrow.left : parent.right
            anchors.rightMargin: arrow.visible ? 0 : row.menu.menuHorizontalMarginOffset
            anchors.verticalCenter: parent.verticalCenter
            text: row.option.hintText
            textFormat: Text.PlainText
            color: row.menu.fontColor
            font.family: row.menu.optTxtFamily
            font.pixelSize: 14
        }
        Image {
            id: arrow
            objectName: "optionSubMenuArrow"
            visible: row.option.hasSubMenu
            width: row.menu.subMenuArrowWidth
            height: 16
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            source: row.menu.subMenuImg
        }
    }

    Timer {
        id: restTimer
        interval: row.menu.subMenuDelay
        onTriggered: {
            if (!row.option.hasSubMenu)
                return
            if (row.entering)
                row.menu.openSubMenu(row.optionIndex)
            else
                row.menu.closeSubMenu(row.optionIndex)
        }
    }

    MouseArea {
        id: area
        objectName: "optionMouse"
        anchors.fill: parent
        enabled: row.option.enabled && !row.option.isSeparationLine
        hoverEnabled: true
        onEntered: {
            row.entering = true
            restTimer.restart()
            row.menu.containMouse = true
            row.menu.optionEntered(row.optionIndex)
            row.menu.entered()
        }
        onExited: {
            row.entering = false
            restTimer.restart()
            row.menu.optionExited(row.optionIndex)
            row.menu.outOfBoundsStart()
        }
        onClicked: {
            if (row.option.hasSubMenu)
                return
            if (row.option.toggled)
                row.option.checked = !row.option.checked
            row.menu.optionSelected(row.option.toggled ? row.option.checked : true, row.optionIndex)
        }
    }
}
