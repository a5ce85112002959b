import QtQuick 2.15
import "../fonts"
import "../Common/Button"

// The alarm card: snapshot (or the trigger's icon) at the left, the sentence, the alarm's name and
// time at the right, a bell that stops the alarm's sound while it rings and a play button over the
// snapshot that opens the recording. It slides in from the right edge of its parent to 10 pixels
// inside it and fades out when closed.
Item {
    id: root
    objectName: "alarmNotificationPanel"

    property string alarmName: ""
    property string alarmId: ""
    property string description: ""
    property string displayTime: ""
    property bool isSideBySide: false
    property bool enablePlayback: false
    // once an alarm shown here rang, the card keeps the bell's room
    property bool isContainSoundTheAlarm: false
    readonly property bool sounding: core.sounding
    // the live alarm list (alarm id and sounding roles) of the alarm-search plug-in
    property var liveModel: null
    property int slideDuration: 500
    property int fadeDuration: 250

    signal close()
    signal alarmNotifyPlayback()

    width: isContainSoundTheAlarm ? 409 : 384
    height: Math.max(114, textColumn.y + textColumn.height + 12)
    // the width of the area the card slides into (the main panel's)
    property real slideAreaWidth: parent ? parent.width : 0

    x: slideAreaWidth - (width + 10) * core.slideIn
    visible: false

    function open(alarmName, snapshotImageSrc, description, displayTime, alarmId) {
        fade.stop()
        root.alarmName = alarmName === undefined || alarmName === null ? "" : String(alarmName)
        root.description = description === undefined || description === null ? "" : String(description)
        root.displayTime = displayTime === undefined || displayTime === null ? "" : String(displayTime)
        root.alarmId = alarmId === undefined || alarmId === null ? "" : String(alarmId)
        core.snapshotSource = ""
        placeholder.source = snapshotImageSrc === undefined || snapshotImageSrc === null ? "" : snapshotImageSrc
        opacity = 1
        visible = true
        updateSounding()
        core.slideIn = 0
        slide.restart()
    }
    function hide() {
        slide.stop()
        visible = false
    }
    function setImageSource(imgSrc) {
        core.snapshotSource = imgSrc === undefined || imgSrc === null ? "" : String(imgSrc)
    }
    // Silences the shown alarm and writes the operation to the server's log.
    function stopAlarmSound() {
        if (alarmId === "" || typeof AlarmSearchPlugin === "undefined")
            return
        AlarmSearchPlugin.stopAlarmSound(alarmId)
        if (typeof LogManagerPlugin !== "undefined")
            LogManagerPlugin.addOperationalLog("StopAlarmSound", [{ param: alarmName }])
    }
    // Looks the shown alarm up in the live list again.
    function updateSounding() {
        var on = false
        var m = liveModel
        if (m && alarmId !== "" && typeof m.rowCount === "function") {
            for (var r = 0; r < m.rowCount(); ++r) {
                var idx = m.index(r, 0)
                if (String(m.data(idx, core.alarmIDRole)) === alarmId) {
                    on = m.data(idx, core.soundingRole) === true
                    break
                }
            }
        }
        core.sounding = on
        if (on)
            isContainSoundTheAlarm = true
        // the bell hides itself after a click; its visibility is set here, not bound
        bell.visible = on && visible
    }

    QtObject {
        id: core
        // role numbers of the alarm lists
        readonly property int soundingRole: 263
        readonly property int alarmIDRole: 264
        property bool sounding: false
        property string snapshotSource: ""
        property real slideIn: 0
        readonly property bool hasSnapshot: snapshot.status === Image.Ready && snapshotSource !== ""
    }

    Component.onCompleted: {
        if (typeof AlarmSearchPlugin !== "undefined" && AlarmSearchPlugin && !liveModel)
            liveModel = AlarmSearchPlugin.getLiveModel(root)
    }
    onLiveModelChanged: updateSounding()

    Connections {
        target: root.liveModel
        ignoreUnknownSignals: true
        function onRowsInserted() { root.updateSounding() }
        function onRowsRemoved() { root.updateSounding() }
        function onDataChanged() { root.updateSounding() }
        function onModelReset() { root.updateSounding() }
        function onLayoutChanged() { root.updateSounding() }
    }

    NumberAnimation {
        id: slide
        objectName: "alarmNotifySlide"
        target: core
        property: "slideIn"
        from: 0
        to: 1
        duration: root.slideDuration
        easing.type: Easing.InOutQuart
    }
    SequentialAnimation {
        id: fade
        objectName: "alarmNotifyFade"
        NumberAnimation {
            target: root
            property: "opacity"
            from: 1
            to: 0
            duration: root.fadeDuration
            easing.type: Easing.InQuint
        }
        ScriptAction {
            script: {
                // stopping a silent alarm is harmless; only a ringing one is logged as stopped
                if (root.alarmId !== "" && typeof AlarmSearchPlugin !== "undefined") {
                    if (core.sounding)
                        root.stopAlarmSound()
                    else
                        AlarmSearchPlugin.stopAlarmSound(root.alarmId)
                }
                if (typeof LogManagerPlugin !== "undefined")
                    LogManagerPlugin.addOperationalLog("CloseAlarmNotificationPanel", [{ param: root.alarmName }])
                root.close()
            }
        }
    }

    // the card takes every pointer event over its area
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    Rectangle {
        id: background
        objectName: "alarmCardBackground"
        anchors.fill: parent
        color: "#2b3033"
        border.width: 1
        border.color: "#3d4347"
        radius: 2
    }

    Rectangle {
        id: picture
        objectName: "alarmSnapshotArea"
        x: 1
        y: 1
        width: 148
        height: root.height - 2
        color: "#1b1c1f"
        clip: true

        Image {
            id: placeholder
            objectName: "alarmPlaceholderIcon"
            anchors.centerIn: parent
            width: 64
            height: 64
            sourceSize: Qt.size(64, 64)
            visible: !core.hasSnapshot
        }
        Image {
            id: snapshot
            objectName: "alarmSnapshot"
            // a stereo camera's picture holds two views side by side: drawn twice as wide, clipped
            width: parent.width * (root.isSideBySide ? 2 : 1)
            height: parent.height
            cache: false
            fillMode: Image.Stretch
            source: core.snapshotSource
            visible: core.hasSnapshot
        }
        MouseArea {
            id: snapshotHover
            objectName: "alarmSnapshotHover"
            anchors.fill: parent
            hoverEnabled: true
        }
        IconTextButton {
            id: playBtn
            objectName: "btnAlarmPlayback"
            anchors.centerIn: parent
            width: 40
            height: 40
            radius: 20
            iconSource: "../img/icon_global_play.svg"
            iconSourceSize: Qt.size(40, 40)
            buttonColor: "#80000000"
            visible: root.enablePlayback && core.hasSnapshot && (snapshotHover.containsMouse || hovered)
            onClicked: {
                root.alarmNotifyPlayback()
                root.hide()
            }
        }
    }

    Column {
        id: textColumn
        objectName: "alarmTextColumn"
        x: picture.width + 14
        y: 12
        width: root.width - x - (root.isContainSoundTheAlarm ? 62 : 37)
        spacing: 6

        Text {
            id: titleText
            objectName: "alarmNotifyTitle"
            width: parent.width
            visible: text !== ""
            text: root.alarmName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.family: RobotoRegular.name
            font.pixelSize: 14
            font.bold: true
        }
        Text {
            id: descriptionText
            objectName: "alarmNotifyDescription"
            width: parent.width
            // the sentence is rich text; line breaks of plain notices are kept
            text: root.description.replace(/\n/g, "<br>")
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            color: "#dcdcdc"
            font.family: RobotoRegular.name
            font.pixelSize: 13
        }
        Text {
            id: timeText
            objectName: "alarmNotifyTime"
            text: root.displayTime
            textFormat: Text.PlainText
            color: "#8a8a8a"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }

    StopAlarmSoundButton {
        id: bell
        objectName: "btnStopAlarmSound"
        width: 22
        height: 22
        y: 8
        anchors.right: closeBtn.left
        anchors.rightMargin: 3
        visible: false
        deferAction: function () { root.stopAlarmSound() }
    }
    IconTextButton {
        id: closeBtn
        objectName: "btnAlarmNotifyClose"
        width: 24
        height: 24
        y: 7
        anchors.right: parent.right
        anchors.rightMargin: 7
        buttonColor: "transparent"
        iconSource: hovered ? "../img/btn_dialogue_close_hover.svg" : "../img/btn_dialogue_close.svg"
        iconSourceSize: Qt.size(24, 24)
        onClicked: {
            if (!fade.running)
                fade.start()
        }
    }
}
