import QtQuick 2.15
import "../KvPopupWindow"
import "../KvScrollArea"

// A popup that tells something (success, warning or plain) and, with `bEnableAutoDisappear`, goes
// away by itself: 5 s after it shows, or 100 ms after the pointer leaves it, but never while the
// pointer rests on its message or its title bar.
KvPopupWindow {
    id: box

    readonly property QtObject eNotifyType: QtObject {
        readonly property int none: 0
        readonly property int success: 1
        readonly property int warning: 2
    }
    property int notificationType: eNotifyType.none
    property url successIconImg: "./img/icon_global_warning_yellow_big.svg"
    property url warningIconImg: "./img/icon_global_warning_yellow_big.svg"
    property bool bEnableAutoDisappear: true
    property real defaultHeight: 210
    property real maxHeight: 210
    property int cntMargin: 60
    // The hide delays; tests lower them.
    property int autoDisappearInterval: 5000
    property int leaveDisappearInterval: 100
    property alias notificationTextInfo: message
    property alias notificationPanelInfo: panel
    property alias notifyScrollCtrl: scroll
    property alias contentPanel: contentArea
    property alias notificationIconInfo: icon
    readonly property bool pointerInside: messageArea.containsMouse || titleBar.mosCtrlDrag.containsMouse
                                          || titleBar.btnClose.hovered

    flags: Qt.Popup | Qt.FramelessWindowHint
    modality: Qt.NonModal
    width: 425
    height: Math.ceil(Math.max(defaultHeight, Math.min(message.paintedHeight + 2 * cntMargin, maxHeight)))
    color: "#33393d"

    function _hideUnlessPointed() {
        if (bEnableAutoDisappear && !pointerInside)
            visible = false
    }
    function _pointerEntered() {
        autoTimer.stop()
        leaveTimer.stop()
    }
    function _pointerLeft() { leaveTimer.restart() }

    onVisibleChanged: {
        if (visible && bEnableAutoDisappear) {
            autoTimer.restart()
        } else if (!visible) {
            autoTimer.stop()
            leaveTimer.stop()
        }
    }
    onPointerInsideChanged: pointerInside ? _pointerEntered() : _pointerLeft()

    Timer { id: autoTimer; interval: box.autoDisappearInterval; running: box.bEnableAutoDisappear; onTriggered: box._hideUnlessPointed() }
    Timer { id: leaveTimer; interval: box.leaveDisappearInterval; onTriggered: box._hideUnlessPointed() }

    Item {
        id: panel
        objectName: "notificationPanel"
        width: box.width
        height: box.height - box.titleBar.height

        Image {
            id: icon
            objectName: "notificationIcon"
            visible: box.notificationType !== box.eNotifyType.none
            x: box.cntMargin - width - 15
            y: 20
            source: box.notificationType === box.eNotifyType.success ? box.successIconImg
                    : box.notificationType === box.eNotifyType.warning ? box.warningIconImg : ""
        }
        Item {
            id: contentArea
            objectName: "notificationContent"
            x: box.cntMargin
            y: 20
            width: box.width - 2 * box.cntMargin
            height: panel.height - 40
            MouseArea {
                id: messageArea
                objectName: "notificationMessageArea"
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.NoButton
                KvScrollArea {
                    id: scroll
                    objectName: "notificationScroll"
                    anchors.fill: parent
                    scrollbarVerticalOverContent: true
                    horizontalBarPolicy: ScrollBarType.disabled
                    Text {
                        id: message
                        objectName: "notificationText"
                        width: scroll.width
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        color: "#ffffff"
                        font.pixelSize: 14
                        lineHeight: 1.4
                    }
                }
            }
        }
    }
}
