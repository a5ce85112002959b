import QtQuick 2.15
import "../../fonts"
import "../../Common/Button"
import "PanelFocus.js" as PanelFocus
import "."

// Sends one user name and password to every chosen device: Authorize (or Enter) closes the panel
// and reports them through clickAuthorizeButton.
AutoClosePanel {
    id: panel
    objectName: "selectedDeviceAuthorizePanel"

    property int selectedDevicesNumber: 0
    property bool showOfflineWarning: false
    readonly property alias username: boxes.username
    readonly property alias password: boxes.password
    readonly property bool canAuthorize: boxes.acceptable

    signal clickAuthorizeButton(string user, string password)

    function authorize() {
        if (!canAuthorize)
            return
        var user = boxes.username, pass = boxes.password
        close()
        clickAuthorizeButton(user, pass)
    }

    width: 320
    height: column.y + column.height + 16
    onShown: boxes.focusUser()
    Keys.onTabPressed: {
        PanelFocus.focusNext([boxes.userBox, boxes.passwordBox, authorizeButton])
        event.accepted = true
    }
    Keys.onReturnPressed: authorize()
    Keys.onEnterPressed: authorize()

    Column {
        id: column
        x: 16
        y: 14
        spacing: 10
        Text {
            objectName: "authorizeTitle"
            width: panel.width - 56
            text: qsTr("Apply to %1 selected devices").arg(panel.selectedDevicesNumber)
            color: "white"
            elide: Text.ElideRight
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        Text {
            objectName: "authorizeOfflineNote"
            width: panel.width - 32
            visible: panel.showOfflineWarning
            text: qsTr("Disconnected devices will be authorized when connected")
            color: "#f8c066"
            wrapMode: Text.WordWrap
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
        CredentialBoxes {
            id: boxes
            boxWidth: panel.width - 32
            onTyped: panel.userTyped()
        }
        Item {
            width: panel.width - 32
            height: authorizeButton.height
            TextButton {
                id: authorizeButton
                objectName: "btnAuthorizeDevices"
                anchors.right: parent.right
                minWidth: 100
                text: qsTr("Authorize")
                enabled: panel.canAuthorize
                onClicked: panel.authorize()
            }
        }
    }
}
