import QtQuick 2.15
import "../../../KorvQuick/KvButton"
import "../../../KorvQuick/KvViewCell"
import "../../../fonts"

// Speed down, the speed and speed up in three equal parts of 90 x 30. The speed is a code of
// KvViewCellPlaySpeed (-6 for 1/64x .. 6 for 64x); a click on the text goes back to 1x. The wheel
// without modifiers speeds up (away from the user) or down; every wheel event stops here.
Item {
    id: root

    readonly property int speed: core.speed
    readonly property int minSpeed: KvViewCellPlaySpeed.playSpeed_1_64x
    readonly property int maxSpeed: KvViewCellPlaySpeed.playSpeed_64x
    readonly property var texts: ["1/64x", "1/32x", "1/16x", "1/8x", "1/4x", "1/2x", "1x",
                                  "2x", "4x", "8x", "16x", "32x", "64x"]
    readonly property string speedText: texts[core.speed - minSpeed]

    signal clickSpeedUp()
    signal clickSpeedDown()
    signal clickSpeedReset()

    width: 90
    height: 30
    opacity: enabled ? 1 : KvButtonAppearance.disabledOpacity

    // Shows a speed without a signal; a code outside the range is ignored.
    function setSpeed(code) {
        if (typeof code !== "number" || code !== Math.floor(code) || code < minSpeed || code > maxSpeed)
            return false
        core.speed = code
        return true
    }
    function resetSpeed() { core.speed = KvViewCellPlaySpeed.playSpeed_1x }
    function speedUp() {
        if (!enabled || core.speed >= maxSpeed)
            return
        ++core.speed
        clickSpeedUp()
    }
    function speedDown() {
        if (!enabled || core.speed <= minSpeed)
            return
        --core.speed
        clickSpeedDown()
    }
    function speedReset() {
        if (!enabled)
            return
        resetSpeed()
        clickSpeedReset()
    }

    QtObject {
        id: core
        property int speed: KvViewCellPlaySpeed.playSpeed_1x
    }

    MouseArea {
        objectName: "speedWheelArea"
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: {
            wheel.accepted = true
            if (wheel.modifiers !== Qt.NoModifier || wheel.angleDelta.y === 0)
                return
            if (wheel.angleDelta.y > 0)
                root.speedUp()
            else
                root.speedDown()
        }
    }

    // placed by hand: a disabled button puts a mouse catcher beside itself, which a Row would lay out
    Item {
        anchors.fill: parent
        KvButton {
            objectName: "speedDownButton"
            width: 30
            height: 30
            buttonColor: "transparent"
            disabledColor: "transparent"
            activeFocusOnPress: false
            tooltip.text: qsTr("Speed down")
            onClicked: root.speedDown()
            Image {
                anchors.centerIn: parent
                sourceSize: Qt.size(20, 20)
                source: "../../../img/btn_timeline_speed_down.svg"
            }
        }
        KvButton {
            objectName: "speedResetButton"
            x: 30
            width: 30
            height: 30
            buttonColor: "transparent"
            disabledColor: "transparent"
            activeFocusOnPress: false
            tooltip.text: qsTr("Click to 1x")
            onClicked: root.speedReset()
            Text {
                objectName: "speedText"
                anchors.centerIn: parent
                text: root.speedText
                color: "#ffffff"
                font.family: RobotoRegular.name
                font.pixelSize: 12
            }
        }
        KvButton {
            objectName: "speedUpButton"
            x: 60
            width: 30
            height: 30
            buttonColor: "transparent"
            disabledColor: "transparent"
            activeFocusOnPress: false
            tooltip.text: qsTr("Speed up")
            onClicked: root.speedUp()
            Image {
                anchors.centerIn: parent
                sourceSize: Qt.size(20, 20)
                source: "../../../img/btn_timeline_speed_up.svg"
            }
        }
    }
}
