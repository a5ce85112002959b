import QtQuick 2.15
import ".."
import "../../../js/SrvDateCtrl.js" as SrvDateCtrl

// What the information panel shows of a fix: name, position, speed, server time and signal, or a
// message in their place.
Item {
    id: root

    property var info: ({})
    property string message: ""
    readonly property string nameText: _text(info.name)
    readonly property string positionText: positionOf(info.latitude, info.longitude)
    readonly property string speedText: speedOf(info.speedOverGround)
    readonly property string timeText: timeOf(info.timestamp)
    readonly property int signalStatus: GPSSignalStatus.fromFixStatus(info.status)
    readonly property alias signalIcon: signal.iconSource

    function _text(v) { return v === undefined || v === null ? "" : String(v) }
    function _number(v) {
        var n = Number(v)
        return v === undefined || v === null || v === "" || isNaN(n) ? 0 : n
    }
    function positionOf(lat, lng) { return _number(lat).toFixed(6) + ", " + _number(lng).toFixed(6) }
    // knots to km/h, cut (not rounded) to two decimals
    function speedOf(knots) {
        var kmh = _number(knots) * 1.852
        return (Math.floor(kmh * 100) / 100).toFixed(2)
    }
    function timeOf(timestamp) {
        var t = _number(timestamp)
        if (t <= 0)
            return ""
        return _text(SrvDateCtrl.getFormattedStr(t, "yyyy/MM/dd hh:mm:ss"))
    }

    implicitHeight: 95

    Column {
        x: 16
        y: 10
        width: root.width - 32
        spacing: 2
        visible: root.message === ""
        GPSInfoText {
            width: parent.width
            height: 22
            text: root.nameText
            font.pixelSize: 15
        }
        GPSInfoText {
            objectName: "gpsPositionText"
            width: parent.width
            height: 18
            text: root.positionText
        }
        Row {
            spacing: 16
            height: 20
            GPSInfoText {
                objectName: "gpsSpeedText"
                height: 20
                text: qsTr("Speed") + " " + root.speedText + " " + qsTr("km/h")
            }
            GPSInfoText {
                objectName: "gpsTimeText"
                height: 20
                text: root.timeText
            }
        }
    }
    GPSSignalInfo {
        id: signal
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 10
        signalStatus: root.signalStatus
    }
    GPSInfoText {
        objectName: "gpsInfoMessage"
        anchors.centerIn: parent
        visible: root.message !== ""
        text: root.message
    }
}
