import QtQuick 2.15
import "../../Button"
import "../../../KorvQuick/KvSlider"
import "../../../fonts"

// The auto-pan strip of a fisheye cell: the button that starts and stops panning and the speed
// slider (1 to 5).
Item {
    id: root
    objectName: "fisheyeAutoPanControl"

    property var hostWindow: null
    readonly property int speed: slider.value
    readonly property bool hovered: autoPanButton.hovered

    signal toggleAutoPan()

    width: 300
    height: 40

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
        radius: 10
    }

    RoundCornerButton {
        id: autoPanButton
        objectName: "fisheyeAutoPanButton"
        width: 70
        height: 40
        radius: 10
        roundCornerOrientation: orientation.all
        buttonColor: "transparent"
        iconSource: "../../../img/btn_cell_fisheye_continuous.png"
        tooltip.text: qsTr("Fisheye auto pan")
        tooltip.host: root.hostWindow && root.hostWindow.contentItem ? root.hostWindow.contentItem : root
        onClicked: root.toggleAutoPan()
    }

    Text {
        id: label
        anchors.left: autoPanButton.right
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Auto pan speed")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }

    KvSlider {
        id: slider
        objectName: "fisheyeAutoPanSpeed"
        anchors.left: label.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        minimumValue: 1
        maximumValue: 5
        stepSize: 1
        value: 1
        minmaxTextVisible: false
        showTip: false
    }
}
