import QtQuick 2.15
import "../../Slider"
import "../../../fonts"

// The PTZ settings pop-up: auto tracking and auto pan on top, then a row for each of iris, focus
// (with its speed pop-up) and zoom speed that the camera supports. 118 px high, 40 more for each
// row.
PTZPanel {
    id: root
    objectName: "ptzSettingPanel"

    property bool supportAutoTracking: false
    property bool supportFocus: false
    property bool supportIris: false
    property bool supportZoom: false
    property int zoomSpeedLevel: 7
    readonly property alias speedControl: speedPanel

    signal tracking()
    signal pan()
    signal irisOpen()
    signal irisClose()
    signal irisAuto()
    signal focusFar()
    signal focusNear()
    signal focusAuto()
    signal focusSpeedChanged(int speed)
    signal zoomSpeedChanged(int speed)

    function setFocusSlider(value) { speedPanel.setSliderValue(value) }
    function setZoomSlider(value) {
        core.setting = true
        zoomSlider.value = value
        core.setting = false
    }

    readonly property int rowCount: (supportIris ? 1 : 0) + (supportFocus ? 1 : 0) + (supportZoom ? 1 : 0)
    height: 118 + 40 * rowCount
    width: {
        var rowWidths = [topRow.width]
        if (supportIris)
            rowWidths.push(irisButtons.width)
        if (supportFocus)
            rowWidths.push(focusButtons.width)
        if (supportZoom)
            rowWidths.push(zoomSlider.width)
        return 2 * 30 + core.labelWidth + 10 + Math.max.apply(Math, rowWidths)
    }

    onClosed: speedPanel.close()

    QtObject {
        id: core
        property bool setting: false
        readonly property int labelWidth: Math.max(supportIris ? irisLabel.implicitWidth : 0,
                                                   supportFocus ? focusLabel.implicitWidth : 0,
                                                   supportZoom ? zoomLabel.implicitWidth : 0)
        readonly property int contentX: 30 + (labelWidth > 0 ? labelWidth + 10 : 0)
    }

    Item {
        anchors.fill: parent

        Row {
            id: topRow
            objectName: "ptzSettingTopRow"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 50
            spacing: 1
            PTZSettingButton {
                objectName: "ptzTracking"
                visible: root.supportAutoTracking
                text: qsTr("Tracking")
                onClicked: root.tracking()
            }
            PTZSettingButton {
                objectName: "ptzPan"
                text: qsTr("Pan")
                onClicked: root.pan()
            }
        }

        Column {
            y: 84
            width: parent.width

            Item {
                width: parent.width
                height: 40
                visible: root.supportIris
                Text {
                    id: irisLabel
                    x: 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Iris")
                    color: "#cfcfcf"
                    font.family: RobotoRegular.name
                    font.pixelSize: 11
                }
                Row {
                    id: irisButtons
                    x: core.contentX
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    PTZSettingButton { objectName: "ptzIrisAuto"; width: 50; text: qsTr("Auto"); onClicked: root.irisAuto() }
                    PTZSettingButton {
                        objectName: "ptzIrisClose"; width: 24
                        iconSource: "../../../img/common/arrow_down.svg"
                        onClicked: root.irisClose()
                    }
                    PTZSettingButton {
                        objectName: "ptzIrisOpen"; width: 24
                        iconSource: "../../../img/common/arrow_up.svg"
                        onClicked: root.irisOpen()
                    }
                }
            }

            Item {
                width: parent.width
                height: 40
                visible: root.supportFocus
                Text {
                    id: focusLabel
                    x: 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Focus")
                    color: "#cfcfcf"
                    font.family: RobotoRegular.name
                    font.pixelSize: 11
                }
                Row {
                    id: focusButtons
                    x: core.contentX
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    PTZSettingButton { objectName: "ptzFocusAuto"; width: 50; text: qsTr("Auto"); onClicked: root.focusAuto() }
                    PTZSettingButton {
                        objectName: "ptzFocusNear"; width: 24
                        iconSource: "../../../img/common/arrow_down.svg"
                        onClicked: root.focusNear()
                    }
                    PTZSettingButton {
                        objectName: "ptzFocusFar"; width: 24
                        iconSource: "../../../img/common/arrow_up.svg"
                        onClicked: root.focusFar()
                    }
                    PTZSettingButton {
                        id: speedButton
                        objectName: "ptzFocusSpeed"
                        width: 50
                        checkable: true
                        text: qsTr("Speed")
                        onClicked: {
                            if (checked)
                                speedPanel.openAt(speedButton.mapToItem(speedPanel.parent, speedButton.width / 2, 0))
                            else
                                speedPanel.close()
                        }
                    }
                }
            }

            Item {
                width: parent.width
                height: 40
                visible: root.supportZoom
                Text {
                    id: zoomLabel
                    x: 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Zoom speed")
                    color: "#cfcfcf"
                    font.family: RobotoRegular.name
                    font.pixelSize: 11
                }
                Slider {
                    id: zoomSlider
                    objectName: "ptzZoomSpeedSlider"
                    x: core.contentX
                    anchors.verticalCenter: parent.verticalCenter
                    width: 130
                    minimumValue: 1
                    maximumValue: root.zoomSpeedLevel
                    stepSize: 1
                    value: 4
                    minText: qsTr("slow")
                    maxText: qsTr("fast")
                    onValueChanged: if (!core.setting) root.zoomSpeedChanged(value)
                }
            }
        }

        SpeedControlPanel {
            id: speedPanel
            z: 30
            onSpeedMoved: root.focusSpeedChanged(speed)
            onClosed: if (!speedButton.activeFocus) speedButton.checked = false
        }
    }
}
