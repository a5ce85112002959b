import QtQuick 2.15
import "../../fonts"
import "../../Common/Button"
import "PanelFocus.js" as PanelFocus
import "."

// The chosen devices that still need credentials, one at a time with previous and next, and the
// user name and password applied to all of them. Apply marks every row as authorising; the
// answers come back through the loader.
FocusScope {
    id: panel
    objectName: "batchAuthorizePanel"

    property var model: null
    readonly property int selectedDevicesNumber: model ? model.count : 0
    readonly property alias username: boxes.username
    readonly property alias password: boxes.password
    readonly property bool canApply: applyAllowed && boxes.acceptable
    property bool applyAllowed: true
    readonly property alias deviceList: list

    signal clickAuthorizeButton(string user, string password)
    signal closed()

    function open() {
        list.currentIndex = 0
        list.positionViewAtBeginning()
        visible = true
        boxes.focusUser()
    }
    function close() {
        visible = false
        closed()
    }
    function enableApplyButton() { applyAllowed = true }
    function disableApplyButton() { applyAllowed = false }
    function apply() {
        if (!canApply)
            return
        disableApplyButton()
        for (var i = 0; i < model.count; ++i)
            model.setProperty(i, "statusRole", DeviceStatusType.authorizing)
        clickAuthorizeButton(boxes.username, boxes.password)
    }

    visible: false
    width: 380
    height: column.y + column.height + 16
    Keys.onTabPressed: {
        PanelFocus.focusNext([boxes.userBox, boxes.passwordBox, applyButton, cancelButton])
        event.accepted = true
    }
    Keys.onReturnPressed: apply()
    Keys.onEnterPressed: apply()

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: "#33393d"
        border.width: 1
        border.color: "#4a5257"
    }
    MouseArea {
        anchors.fill: parent
        onPressed: panel.forceActiveFocus()
    }
    PanelCloseButton {
        onClicked: panel.close()
    }

    Column {
        id: column
        x: 16
        y: 14
        width: panel.width - 32
        spacing: 10
        Text {
            objectName: "batchAuthorizeTitle"
            width: parent.width - 24
            text: qsTr("Authorize %1 selected devices").arg(panel.selectedDevicesNumber)
            color: "white"
            elide: Text.ElideRight
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        Item {
            width: parent.width
            height: 44
            IconTextButton {
                objectName: "btnPreviousDevice"
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                visible: panel.selectedDevicesNumber > 1
                enabled: list.currentIndex > 0
                buttonColor: "transparent"
                activeFocusOnPress: false
                iconSource: "../../img/autosetup/btn_previous_device.svg"
                iconSourceSize: Qt.size(20, 20)
                onClicked: list.decrementCurrentIndex()
            }
            ListView {
                id: list
                objectName: "batchDeviceList"
                x: 30
                width: parent.width - 60
                height: parent.height
                clip: true
                interactive: false
                orientation: ListView.Horizontal
                model: panel.model
                highlightRangeMode: ListView.StrictlyEnforceRange
                preferredHighlightBegin: 0
                preferredHighlightEnd: width
                highlightMoveDuration: 200
                // an accepted device slides out to the left, and the others close up the same way
                remove: Transition {
                    NumberAnimation { property: "x"; to: -list.width; duration: 200 }
                }
                removeDisplaced: Transition {
                    NumberAnimation { property: "x"; duration: 200 }
                }
                delegate: BatchDeviceRow {
                    width: list.width
                    height: list.height
                }
            }
            IconTextButton {
                objectName: "btnNextDevice"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                visible: panel.selectedDevicesNumber > 1
                enabled: list.currentIndex < panel.selectedDevicesNumber - 1
                buttonColor: "transparent"
                activeFocusOnPress: false
                iconSource: "../../img/autosetup/btn_next_device.svg"
                iconSourceSize: Qt.size(20, 20)
                onClicked: list.incrementCurrentIndex()
            }
        }
        CredentialBoxes {
            id: boxes
            boxWidth: column.width
        }
        Item {
            width: parent.width
            height: applyButton.height
            Row {
                anchors.right: parent.right
                spacing: 6
                TextButton {
                    id: applyButton
                    objectName: "btnApplyAuthorize"
                    minWidth: 100
                    text: panel.selectedDevicesNumber > 1 ? qsTr("Apply all") : qsTr("Apply")
                    enabled: panel.canApply
                    onClicked: panel.apply()
                }
                TextButton {
                    id: cancelButton
                    objectName: "btnCancelAuthorize"
                    minWidth: 90
                    text: qsTr("Cancel")
                    buttonColor: "transparent"
                    borderWidth: 1
                    borderColor: "#999999"
                    onClicked: panel.close()
                }
            }
        }
    }
}
