import QtQuick 2.15

// A check box with its text beside it. A click (on the box alone with `clickOnBoxOnly`) flips
// `checked` and reports the click.
Item {
    id: root

    property bool checked: false
    property alias text: label.text
    property bool boxOnly: false
    property bool clickOnBoxOnly: false
    property int boxHeight: 30
    property int checkTxtMargin: 10
    property int sensitiveSize: 20
    property int maxWidth: 250
    property url checkedIcon: "./img/icon_global_checked.svg"
    property url uncheckedIcon: ""
    property color selectedColor: "#3498db"
    readonly property alias checkBoxContainMouse: boxArea.containsMouse
    readonly property alias isChkBoxHovered: boxArea.containsMouse
    property alias txtCheckInfo: label
    property alias mosCtrlChkBox: boxArea
    property alias checkArea: box

    signal clicked(var mouse)

    width: boxOnly ? sensitiveSize : Math.min(maxWidth, sensitiveSize + checkTxtMargin + label.implicitWidth)
    height: Math.max(boxHeight, boxOnly ? 0 : label.implicitHeight)

    function _click(mouse) {
        checked = !checked
        clicked(mouse)
    }

    Rectangle {
        id: box
        objectName: "checkBoxBox"
        width: root.sensitiveSize
        height: root.sensitiveSize
        anchors.verticalCenter: parent.verticalCenter
        radius: 2
        color: root.checked ? root.selectedColor : "transparent"
        border.color: root.checked ? root.selectedColor : (boxArea.containsMouse ? "#ffffff" : "#a1a1a1")
        // One picture per state with a fixed source: a flip only changes which one shows (loading a
        // picture at every flip made checking thousands of tree rows at once slow).
        Image {
            anchors.fill: parent
            source: root.checkedIcon
            visible: root.checked && source != ""
        }
        Image {
            anchors.fill: parent
            source: root.uncheckedIcon
            visible: !root.checked && source != ""
        }
        MouseArea {
            id: boxArea
            objectName: "checkBoxBoxMouse"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root._click(mouse)
        }
    }
    Text {
        id: label
        objectName: "checkBoxText"
        visible: !root.boxOnly
        x: root.sensitiveSize + root.checkTxtMargin
        width: root.width - x
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: "#a1a1a1"
        font.pixelSize: 14
        MouseArea {
            objectName: "checkBoxTextMouse"
            anchors.fill: parent
            enabled: !root.clickOnBoxOnly
            onClicked: root._click(mouse)
        }
    }
}
