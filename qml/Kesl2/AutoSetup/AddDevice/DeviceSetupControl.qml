import QtQuick 2.15
import "../../fonts"
import "../../Common/Button"
import "../../Common/InputBox"
import ".."

// The bar above the device table: the search's progress or the number of chosen devices with the
// search-again button, the filter box and the authorise, add and import buttons. Each of the three
// reports its bottom centre and whether it is checked.
Item {
    id: bar

    property bool searching: false
    property int searchedDevices: 0
    property int chosenDevices: 0
    readonly property alias authorizeButton: authorizeBtn
    readonly property alias addButton: addBtn
    readonly property alias importButton: importBtn

    signal clickRefreshButton()
    signal filterTextChanged(string text)
    signal clickAuthorizeButton(point position, bool checked)
    signal clickAddButton(point position, bool checked)
    signal clickImportButton(point position, bool checked)

    function clearFilter() { filterBox.text = "" }
    function bottomCentre(button) {
        return button.mapToItem(bar, button.width / 2, button.height)
    }
    // Checks the authorise button and reports it as a press would; a disabled button stays as it is.
    function openAuthorizePanel() {
        if (!authorizeBtn.enabled)
            return
        authorizeBtn.checked = true
        clickAuthorizeButton(bottomCentre(authorizeBtn), true)
    }

    height: 40

    SearchingProgress {
        objectName: "deviceSearchingProgress"
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.searching
        searchedDevices: bar.searchedDevices
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        visible: !bar.searching
        spacing: 8
        Text {
            objectName: "chosenDevicesText"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Add %1 devices").arg(bar.chosenDevices)
            color: "white"
            font.family: RobotoRegular.name
            font.pixelSize: 16
        }
        IconTextButton {
            objectName: "btnSearchAgain"
            width: 30
            height: 30
            buttonColor: "transparent"
            iconSource: "../../img/autosetup/btn_refresh.svg"
            iconSourceSize: Qt.size(20, 20)
            tooltip.text: qsTr("Search again")
            onClicked: {
                bar.clearFilter()
                bar.clickRefreshButton()
            }
        }
    }

    Row {
        id: tools
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        FilterInputBox {
            id: filterBox
            objectName: "deviceFilterBox"
            width: Math.max(50, Math.min(330, bar.width - 330))
            height: 30
            hintText: qsTr("IP, MAC, Port, Model, Brand(onvif/krvn)")
            onTextChanged: bar.filterTextChanged(text)
        }
        IconTextButton {
            id: authorizeBtn
            objectName: "btnAuthorize"
            height: 30
            flexibleWidth: true
            checkable: true
            enabled: bar.chosenDevices > 0
            text: qsTr("Authorize...")
            iconSource: "../../img/autosetup/btn_authorize.svg"
            iconSourceSize: Qt.size(20, 20)
            buttonColor: checked ? "#33393d" : "transparent"
            tooltip.text: qsTr("Authorize devices")
            onClicked: bar.clickAuthorizeButton(bar.bottomCentre(authorizeBtn), checked)
        }
        IconTextButton {
            id: addBtn
            objectName: "btnAddDevice"
            width: 30
            height: 30
            checkable: true
            iconSource: "../../img/autosetup/btn_add_device.svg"
            iconSourceSize: Qt.size(20, 20)
            buttonColor: checked ? "#33393d" : "transparent"
            tooltip.text: qsTr("Add device")
            onClicked: bar.clickAddButton(bar.bottomCentre(addBtn), checked)
        }
        IconTextButton {
            id: importBtn
            objectName: "btnImportDevices"
            width: 30
            height: 30
            checkable: true
            iconSource: "../../img/autosetup/btn_import.svg"
            iconSourceSize: Qt.size(20, 20)
            buttonColor: checked ? "#33393d" : "transparent"
            tooltip.text: qsTr("Import devices from device list")
            onClicked: bar.clickImportButton(bar.bottomCentre(importBtn), checked)
        }
    }
}
