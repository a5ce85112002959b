import QtQuick 2.15
import "../../../../../../fonts"

// One saved view in the views list: its icon and name, the hover and press shades, a frame when
// selected, and the rename box over the name. The row only reports the pointer; the panel decides
// what a click, a press or a rename means.
//
//     ViewItemDelegate { width: 300; selectedViewID: list.selectedViewID; onDbClicked: apply(viewId) }
Item {
    id: root

    readonly property string viewId: typeof idRole !== "undefined" && idRole !== null ? String(idRole) : ""
    readonly property string viewName: typeof nameRole !== "undefined" && nameRole !== null ? String(nameRole) : ""
    property string selectedViewID: ""
    property bool filtering: false
    readonly property bool selected: viewId !== "" && viewId === selectedViewID
    readonly property bool hovered: area.containsMouse
    readonly property bool renaming: renameBox.visible
    readonly property alias renameText: renameInput.text
    readonly property alias addedAnimation: added

    signal clicked(variant item, real mouseX, real mouseY)
    signal rightClicked(variant item, real mouseX, real mouseY)
    signal dbClicked()
    signal entered(variant position)
    signal exited()
    signal mousePositionChanged(variant mouse)
    signal pressed(variant mouse)
    signal released(variant mouse)
    signal renameView(string name)
    signal textChanged()

    // Shows the rename box over the name, filled with `text` (the current name by default), focused.
    function openRenameBox(text) {
        renameInput.text = text === undefined ? viewName : text
        renameBox.visible = true
        renameInput.selectAll()
        renameInput.forceActiveFocus()
    }
    // Hides the box without sending: the text goes back to the name first.
    function cancelRename() {
        if (!renameBox.visible)
            return
        renameInput.text = viewName
        renameBox.visible = false
    }
    function playAddedAnimation() { added.restart() }

    height: 40

    Rectangle {
        id: background
        anchors.fill: parent
        color: area.pressed ? "#000000" : "#ffffff"
        opacity: area.pressed ? 1 : area.containsMouse ? 0.1 : 0
    }
    Rectangle {
        id: addedShade
        objectName: "viewAddedShade"
        anchors.fill: parent
        color: "#ffffff"
        opacity: 0
        NumberAnimation on opacity {
            id: added
            running: false
            from: 0.15
            to: 0
            duration: 300
        }
    }
    Rectangle {
        objectName: "viewSelectedFrame"
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: "#44a8f6"
        visible: root.selected
    }
    Image {
        id: icon
        x: 5
        width: 24
        height: 24
        anchors.verticalCenter: parent.verticalCenter
        source: "../../../../../../img/icon_global_view.svg"
        sourceSize: Qt.size(24, 24)
    }
    Text {
        id: label
        objectName: "viewName"
        anchors.left: icon.right
        anchors.leftMargin: 5
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        visible: !renameBox.visible
        text: root.viewName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#ffffff"
        font.family: root.filtering ? RobotoMedium.name : RobotoRegular.name
        font.weight: root.filtering ? Font.Medium : Font.Normal
        font.pixelSize: 14
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            if (mouse.button === Qt.RightButton)
                root.rightClicked(root, mouse.x, mouse.y)
            else
                root.clicked(root, mouse.x, mouse.y)
        }
        onDoubleClicked: if (mouse.button === Qt.LeftButton) root.dbClicked()
        onEntered: root.entered(Qt.point(mouseX, mouseY))
        onExited: root.exited()
        onPositionChanged: root.mousePositionChanged(mouse)
        onPressed: if (mouse.button === Qt.LeftButton) root.pressed(mouse)
        onReleased: if (mouse.button === Qt.LeftButton) root.released(mouse)
    }

    Rectangle {
        id: renameBox
        objectName: "viewRenameBox"
        anchors.left: icon.right
        anchors.leftMargin: 3
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        height: 26
        visible: false
        color: "#ffffff"
        border.width: 1
        border.color: "#44a8f6"
        TextInput {
            id: renameInput
            objectName: "viewRenameInput"
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            selectByMouse: true
            color: "#333333"
            font.family: RobotoRegular.name
            font.pixelSize: 14
            onTextEdited: root.textChanged()
            Keys.onEscapePressed: root.cancelRename()
            onAccepted: focus = false
            onActiveFocusChanged: {
                if (activeFocus || !renameBox.visible)
                    return
                renameBox.visible = false
                if (text !== "" && text !== root.viewName)
                    root.renameView(text)
            }
        }
    }
}
