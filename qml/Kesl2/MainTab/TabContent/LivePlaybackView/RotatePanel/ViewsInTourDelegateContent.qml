import QtQuick 2.15
import "../../../../KorvQuick/KvButton/KvIconTextButton"
import "../../../../fonts"
import "."

// A view of the tour being edited (110 x 70): the picture of its layout, its name, the duration
// box at the picture's top left ("5s"; the bare number while typed, 1 to 1000 can be typed, below
// 3 is refused) and, while hovered, the close button that takes the view out of the tour.
Item {
    id: root

    property string viewId: ""
    property string viewName: ""
    property var layout: null
    property int duration: 5
    property bool current: false
    readonly property bool hovered: area.containsMouse || close.hovered || durationArea.containsMouse
    readonly property alias pressed: area.pressed
    readonly property alias mouseArea: area
    readonly property alias durationInput: durationInput

    signal leftClicked()
    signal rightClicked(real mouseX, real mouseY)
    signal closeClicked()
    signal durationEdited(int duration)

    width: 110
    height: 70

    TourStyle { id: style }

    Rectangle {
        anchors.fill: parent
        color: area.pressed ? "#000000" : "#ffffff"
        opacity: area.pressed ? 1 : root.hovered ? 0.1 : 0
    }
    Rectangle {
        objectName: "viewInTourCurrentFrame"
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: style.globalColor
        visible: root.current
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        // the row must not take a tile's drag for a flick
        preventStealing: true
        onClicked: {
            if (mouse.button === Qt.RightButton)
                root.rightClicked(mouse.x, mouse.y)
            else
                root.leftClicked()
        }
    }
    TourImage {
        id: picture
        objectName: "viewInTourPicture"
        y: 16
        anchors.horizontalCenter: parent.horizontalCenter
        cellRect: root.layout && root.layout.cellRect ? root.layout.cellRect : []
        backgroundColor: "#ffffff"
        lineColor: "#1d6591"
    }
    Text {
        objectName: "viewInTourName"
        y: 46
        width: parent.width - 10
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.viewName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 13
    }

    Rectangle {
        id: durationBox
        objectName: "durationBox"
        x: picture.x - width / 2
        y: picture.y - height / 2
        width: durationInput.contentWidth + 10
        height: 18
        color: durationArea.containsMouse && !durationInput.activeFocus ? "#4C565f64" : "#244459"
        TextInput {
            id: durationInput
            objectName: "durationInput"
            anchors.fill: parent
            horizontalAlignment: TextInput.AlignHCenter
            verticalAlignment: TextInput.AlignVCenter
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 13
            // 1 to 1000: anything longer or larger cannot be typed
            validator: RegExpValidator { regExp: /^([1-9][0-9]{0,2}|1000)$/ }
            text: root.duration + "s"
            onActiveFocusChanged: {
                if (activeFocus) {
                    text = String(root.duration)
                    selectAll()
                    return
                }
                var value = parseInt(text, 10)
                var keep = text === "" || isNaN(value) || value < 3 || value === root.duration
                text = Qt.binding(function () { return root.duration + "s" })
                if (!keep)
                    root.durationEdited(value)
            }
            // Enter leaves the box whatever it holds; leaving decides what is kept
            Keys.onReturnPressed: focus = false
            Keys.onEnterPressed: focus = false
        }
        MouseArea {
            id: durationArea
            anchors.fill: parent
            hoverEnabled: true
            onPressed: durationInput.forceActiveFocus()
        }
    }

    KvIconTextButton {
        id: close
        objectName: "viewInTourClose"
        width: 18
        height: 18
        extraWidth: 0
        extraHeight: 0
        radius: 9
        anchors.right: parent.right
        anchors.top: parent.top
        visible: root.hovered
        buttonColor: hovered ? style.dialogColor : "transparent"
        hoveredColor: "#4dffffff"
        pressedColor: "#4dffffff"
        iconSource: "../../../../img/icon_main_tab_drag_close.svg"
        tooltip.text: qsTr("Close")
        onClicked: root.closeClicked()
    }
}
