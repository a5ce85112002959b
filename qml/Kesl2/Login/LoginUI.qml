import QtQuick 2.15
import KExtension.Preferences 1.0
import "../Common"
import "../Common/InputBox"
import "../Common/CheckBox"
import "../Common/Button"
import "../Common/Tooltip"
import "../KorvQuick/KvInputBox"
import "../fonts"
import "../js/version.js" as Version

// The sign-in form's layout: the account picture and logo, the fields, the check boxes, the tips
// beside the fields, the server list and the version text. The logic lives in Login.
Item {
    id: ui

    // the form's values
    property alias localStation: chkLocal.checked
    property alias ip: ipBox.text
    property alias port: portBox.text
    property alias user: userBox.text
    property alias password: passwordBox.text
    property alias adAccount: chkAD.checked
    property alias autoLogion: chkAuto.checked

    // the parts, for the logic and for tests
    property alias chkLocal: chkLocal
    property alias inptBoxIP: ipBox
    property alias inptBoxPort: portBox
    property alias inptBoxUser: userBox
    property alias inptBoxPassword: passwordBox
    property alias btnLogin: loginButton
    property alias chkADAccount: chkAD
    property alias chkAutoLogin: chkAuto
    property alias serverListPanel: serverList
    property alias btnServerList: serverListButton
    property alias tipPort: portTip
    property alias tipUser: userTip
    property alias tipForm: formTip

    // what the preferences and the client-settings plug-in let the form show
    readonly property var loginFeature: Preferences.settings.feature && Preferences.settings.feature.login
                                        ? Preferences.settings.feature.login : ({})
    readonly property bool showIPPort: !!loginFeature.showIPPort
    readonly property bool showADAccount: !!loginFeature.showADAccount
    readonly property var clientSettings: typeof uifEnv !== "undefined" && typeof ClientSettingsPlugin !== "undefined"
                                          ? ClientSettingsPlugin : null
    readonly property var serverEntries: clientSettings && clientSettings.serverList ? clientSettings.serverList : []
    property bool loginEnabled: false

    signal loginRequested()
    signal serverPicked(string entry)
    // a change the tips give way to: a click on a check box, a key, a focus change, the pointer
    signal tipsShouldHide()

    readonly property int formWidth: 320
    // how far above the first row the tip above the form reaches with one line of text: its box,
    // the arrow (4) and the arrow's distance from the row (4)
    readonly property real formTipReach: Math.max(Math.ceil(formTipFont.height) + 16, formTip.minHeight) + 4 + 4
    FontMetrics { id: formTipFont; font: formTip.font }

    LoginBackground {
        objectName: "loginBackground"
        anchors.centerIn: form
        width: form.width + 80
        height: form.height + 60
    }

    Column {
        id: form
        objectName: "loginForm"
        anchors.centerIn: parent
        width: ui.formWidth
        spacing: 12

        Image {
            objectName: "accountPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            source: ApplicationInfo.isMatrixClient ? "../img/login/account_matrix.svg" : "../img/login/account.svg"
            sourceSize: Qt.size(96, 96)
        }
        Image {
            objectName: "productLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            source: "../img/login/logo.svg"
            sourceSize: Qt.size(160, 48)
        }
        // The room of the tip above the form (a lost link, a server that cannot be reached): one
        // line of it with its arrow stands between the logo and the first row, over neither, and
        // the fields keep their place whether it shows or not (the 4 pixels this row had left the
        // tip 10 pixels over the logo).
        Item {
            objectName: "formTipRoom"
            width: 1
            height: Math.max(4, ui.formTipReach + 2 - 2 * form.spacing)
        }

        CheckBox {
            id: chkLocal
            objectName: "chkLocal"
            visible: ui.showIPPort
            text: qsTr("Local station")
            style: LoginCheckBoxStyle {}
            onClicked: ui.tipsShouldHide()
        }

        Item {
            objectName: "addressRow"
            visible: ui.showIPPort
            width: parent.width
            height: 36
            InputBox {
                id: ipBox
                objectName: "inptBoxIP"
                width: parent.width - portBox.width - 10
                height: parent.height
                hintText: qsTr("IP/Domain name")
                leaveFocusWhenAccepted: false
                txtInputExtraMargin: serverListButton.visible ? serverListButton.width : 0
                inputBoxTxtInfo.maximumLength: 128
                onEntered: ui.tipsShouldHide()
                onKeyPressed: if (event.key === Qt.Key_Space) ui.tipsShouldHide()
                onTextInputActiveFocusChanged: ui.tipsShouldHide()

                Rectangle {
                    id: serverListButton
                    objectName: "btnServerList"
                    width: 28
                    height: parent.height
                    anchors.right: parent.right
                    color: serverListArea.containsMouse ? "#14000000" : "transparent"
                    visible: ui.serverEntries.length > 0
                    Image {
                        anchors.centerIn: parent
                        source: "../img/login/btn_server_list.svg"
                        sourceSize: Qt.size(12, 12)
                    }
                    Text {
                        anchors.centerIn: parent
                        text: serverList.visible ? "\u25b4" : "\u25be"
                        color: "#616161"
                        font.pixelSize: 14
                    }
                    Tooltip2 {
                        objectName: "tipServerList"
                        text: qsTr("Saved servers")
                        visible: serverListArea.containsMouse && !serverList.visible
                    }
                    MouseArea {
                        id: serverListArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            serverList.visible = !serverList.visible
                            ui.tipsShouldHide()
                        }
                    }
                }
            }
            InputBox {
                id: portBox
                objectName: "inptBoxPort"
                anchors.right: parent.right
                width: 90
                height: parent.height
                hintText: qsTr("Port")
                text: "8888"
                inputStyle: KvInputBoxStyle.inputStyle.number
                leaveFocusWhenAccepted: false
                inputBoxTxtInfo.maximumLength: 5
                onKeyPressed: if (event.key === Qt.Key_Space) ui.tipsShouldHide()
                onTextInputActiveFocusChanged: ui.tipsShouldHide()
            }
        }

        InputBox {
            id: userBox
            objectName: "inptBoxUser"
            width: parent.width
            height: 36
            hintText: qsTr("User name")
            leaveFocusWhenAccepted: false
            inputBoxTxtInfo.maximumLength: 64
            onKeyPressed: if (event.key === Qt.Key_Space) ui.tipsShouldHide()
            onTextInputActiveFocusChanged: ui.tipsShouldHide()
        }
        InputBox {
            id: passwordBox
            objectName: "inptBoxPassword"
            width: parent.width
            height: 36
            hintText: qsTr("Password")
            passwordMask: true
            leaveFocusWhenAccepted: false
            inputBoxTxtInfo.maximumLength: 64
            onKeyPressed: if (event.key === Qt.Key_Space) ui.tipsShouldHide()
            onTextInputActiveFocusChanged: ui.tipsShouldHide()
        }

        TextButton {
            id: loginButton
            objectName: "btnLogin"
            width: parent.width
            minWidth: parent.width
            maxWidth: parent.width
            height: 40
            text: qsTr("Log in")
            enabled: ui.loginEnabled
            activeFocusOnTab: true
            onClicked: ui.loginRequested()
        }

        Row {
            spacing: 24
            CheckBox {
                id: chkAD
                objectName: "chkADAccount"
                visible: ui.showADAccount
                text: qsTr("AD account")
                style: LoginCheckBoxStyle {}
                onClicked: ui.tipsShouldHide()
            }
            CheckBox {
                id: chkAuto
                objectName: "chkAutoLogin"
                text: qsTr("Auto login")
                style: LoginCheckBoxStyle {}
                onClicked: ui.tipsShouldHide()
                // the focus goes round the form
                KeyNavigation.tab: chkLocal.visible ? chkLocal : ipBox.visible ? ipBox : userBox
            }
        }
    }

    ServerListPanel {
        id: serverList
        objectName: "serverListPanel"
        x: form.x + ipBox.mapToItem(form, 0, 0).x
        y: form.y + ipBox.mapToItem(form, 0, ipBox.height).y + 2
        width: ipBox.width
        servers: ui.serverEntries
        z: 5
        onVisibleChanged: ui.tipsShouldHide()
        onPicked: {
            visible = false
            ui.serverPicked(entry)
        }
    }

    // The tips, each beside the field it is about; the one above the form is for the link.
    WarningTip {
        id: portTip
        objectName: "tipPort"
        z: 6
        enableAutoDisappear: false
        arrowX: form.x + form.width + 4
        arrowY: form.y + portBox.parent.y + portBox.height / 2
    }
    WarningTip {
        id: userTip
        objectName: "tipUser"
        z: 6
        enableAutoDisappear: false
        arrowX: form.x + form.width + 4
        arrowY: form.y + userBox.y + userBox.height / 2
    }
    WarningTip {
        id: formTip
        objectName: "tipForm"
        z: 6
        enableAutoDisappear: false
        maxPanelWidth: ui.formWidth
        arrowDirection: direct.up
        arrowX: form.x + form.width / 2
        arrowY: form.y + (ui.showIPPort ? chkLocal.y : userBox.y) - 4
    }

    Text {
        objectName: "kesl2Version"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        opacity: 0.5
        text: Version.getVersion(ui.clientSettings)
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }
}
