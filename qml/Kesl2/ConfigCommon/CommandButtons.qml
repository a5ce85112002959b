import QtQuick 2.15
import "../Common/Button"
import "../Common/Loading"
import "../KorvQuick/KvButton"

// The apply and cancel buttons of a settings page, with a busy mark left of them while the page
// saves and a tick that drops in once it has saved. Both buttons start disabled; the page enables
// them when there is something to apply.
Row {
    id: root

    property string applyButtonText: qsTr("Apply")
    property string cancelButtonText: qsTr("Cancel")
    property bool applyButtonEnabled: false
    property bool cancelButtonEnabled: false
    property bool applyButtonVisibled: true
    property bool cancelButtonVisibled: true
    property string applyButtonObjName: "btnApplySetting"
    property string cancelButtonObjName: "btnCancelSetting"
    // where Tab goes from the cancel button
    property Item cancelButtonNextNavigationItem: null
    // how long the tick takes to drop in before it goes
    property int tickDropDuration: 500
    // the room the busy mark or the tick takes left of the buttons
    readonly property real statusIconWidth: busy.visible ? busy.width + spacing
                                            : (tickBox.visible ? tickBox.width + spacing : 0)
    property alias applyActiveFocusOnPress: applyButton.activeFocusOnPress
    property alias cancelActiveFocusOnPress: cancelButton.activeFocusOnPress
    property alias cancelButtonColor: cancelButton.buttonColor
    property alias cancelButtonBorderColor: cancelButton.borderColor
    property alias cancelButtonBorderWidth: cancelButton.borderWidth
    property alias rowAnchors: root.anchors
    property alias loadingRadius: busy.radius
    property alias loading: busy.visible
    readonly property alias applyButton: applyButton
    readonly property alias cancelButton: cancelButton

    signal apply()
    signal cancel()
    signal applyAnimFinished()

    function startLoading() {
        tickDrop.stop()
        tickBox.visible = false
        busy.visible = true
    }
    function stopLoading() { busy.visible = false }
    function isLoading() { return busy.visible }
    // The tick falls in from 20 pixels above the row, then goes and the owner hears of it.
    function applySuccessEffect() {
        busy.visible = false
        tickDrop.stop()
        tick.y = tick.restY - 20
        tickBox.visible = true
        tickDrop.start()
    }

    spacing: 5

    // A disabled button keeps its colour; only its text fades.
    QtObject {
        id: core
        readonly property color disabledTextColor: "#80ffffff"
    }

    LoadingSmall {
        id: busy
        objectName: "commandButtonsBusy"
        anchors.verticalCenter: parent.verticalCenter
        visible: false
    }
    Item {
        id: tickBox
        width: tick.width
        height: root.height
        visible: false
        Image {
            id: tick
            objectName: "commandButtonsTick"
            width: 20
            height: 20
            sourceSize: Qt.size(20, 20)
            source: "../img/icon_config_apply_done.svg"
            readonly property real restY: (tickBox.height - height) / 2
        }
    }
    SequentialAnimation {
        id: tickDrop
        NumberAnimation {
            target: tick
            property: "y"
            from: tick.restY - 20
            to: tick.restY
            duration: root.tickDropDuration
            easing.type: Easing.OutBack
        }
        PropertyAction { target: tickBox; property: "visible"; value: false }
        ScriptAction { script: root.applyAnimFinished() }
    }

    TextButton {
        id: applyButton
        objectName: root.applyButtonObjName
        minWidth: 90
        text: root.applyButtonText
        enabled: root.applyButtonEnabled
        visible: root.applyButtonVisibled
        disabledColor: buttonColor
        disabledOpacity: 1
        disabledTextColor: core.disabledTextColor
        KeyNavigation.tab: cancelButton
        onClicked: root.apply()
    }
    TextButton {
        id: cancelButton
        objectName: root.cancelButtonObjName
        minWidth: 90
        text: root.cancelButtonText
        enabled: root.cancelButtonEnabled
        visible: root.cancelButtonVisibled
        buttonColor: "#616161"
        disabledColor: buttonColor
        disabledOpacity: 1
        disabledTextColor: core.disabledTextColor
        KeyNavigation.tab: root.cancelButtonNextNavigationItem
        onClicked: root.cancel()
    }
}
