import QtQuick 2.15
import "../../fonts"
import "../../Common"
import "../../Common/Button"
import "../../Common/ComboBox"
import "../../Common/InputBox"
import "../../KorvQuick/KvInputBox"
import "../../js/Common.js" as Checks
import "../../Login/Login.js" as SignIn
import "PanelFocus.js" as PanelFocus
import "."

// Adds one device by address and port, or an RTSP device by its streaming URL (with an optional
// MAC). The hint line names the first entry that keeps Add disabled; Add (or Enter) reports the
// device through clickAddDeviceButton and closes the panel.
AutoClosePanel {
    id: panel
    objectName: "manuallyAddDevicePanel"

    property string ip: ""
    readonly property int port: {
        var n = parseInt(portBox.text, 10)
        return isNaN(n) ? 0 : n
    }
    property string url: ""
    property int brandType: DeviceBrand.korvane
    property bool ipDomainNameOK: false
    property bool portNumberOK: true
    property bool urlOK: true
    property bool useSSL: false
    property string streamingProtocol: "TCP"
    readonly property bool canAdd: ipDomainNameOK && portNumberOK && urlOK
    // the first rule the entry breaks; empty while none
    property string hintLine: ""

    signal clickAddDeviceButton(int brand, string host, int port, string url, string mac, bool useSSL,
                                string streamingProtocol)

    // The address box of an RTSP device holds its streaming URL: the host (the domain-name pattern
    // of the input boxes) and, when given, the port are read from it; the path after the host is
    // the URL the device is added with.
    function readAddress() {
        var text = addressBox.text
        if (state !== "rtsp") {
            ip = text
            return
        }
        var start = text.indexOf("//")
        var rest = start < 0 ? text : text.substring(start + 2)
        var host = rest.match(KvInputBoxStyle.domainNameRegExp)
        ip = host ? host[0] : ""
        var givenPort = rest.match(/:[0-9]+[^/s]/)
        if (givenPort)
            portBox.text = givenPort[0].substring(1)
        var slash = rest.indexOf("/")
        url = slash < 0 ? "" : rest.substring(slash + 1)
    }
    function validate() {
        ipDomainNameOK = Checks.verifyIP(ip)
        portNumberOK = portBox.text !== "" && SignIn.isValidPort(portBox.text)
        urlOK = state !== "rtsp" || url !== ""
        if (!ipDomainNameOK && addressBox.text !== "")
            hintLine = qsTr("Characters allowed: [0-9], [a-z], [A-Z], [-], [.].\n[-] or [.] cannot be the last character")
        else if (!portNumberOK && portBox.text !== "")
            hintLine = SignIn.portRuleText()
        else if (!urlOK && addressBox.text !== "")
            hintLine = qsTr("Enter full path of RTSP URL")
        else
            hintLine = ""
    }
    function add() {
        if (!canAdd)
            return
        hintLine = ""
        var mac = macBox.text
        close()
        clickAddDeviceButton(brandType, ip, port, url, mac, useSSL, streamingProtocol)
    }

    width: 360
    height: column.y + column.height + 16
    state: brandType === DeviceBrand.rtsp ? "rtsp" : "normal"
    states: [
        State { name: "normal" },
        State { name: "rtsp" }
    ]
    // A change between an address and a streaming URL starts the entry again.
    onStateChanged: {
        addressBox.text = ""
        portBox.text = state === "rtsp" ? "554" : "80"
        macBox.text = ""
        ip = ""
        url = ""
        validate()
    }
    onShown: {
        addressBox.forceActiveFocus()
        addressBox.inputBoxTxtInfo.selectAll()
    }
    Keys.onTabPressed: {
        PanelFocus.focusNext([addressBox, portBox, macBox])
        event.accepted = true
    }
    Keys.onReturnPressed: add()
    Keys.onEnterPressed: add()

    ListModel { id: brands }
    ListModel {
        id: protocols
        ListElement { idRole: "TCP"; nameRole: "TCP" }
        ListElement { idRole: "UDP"; nameRole: "UDP" }
        ListElement { idRole: "HTTP"; nameRole: "HTTP" }
        ListElement { idRole: "HTTPS"; nameRole: "HTTPS" }
    }

    Column {
        id: column
        x: 16
        y: 32
        width: panel.width - 32
        spacing: 10
        ComboBox {
            id: brandBox
            objectName: "brandComboBox"
            z: 2
            width: parent.width
            host: panel
            Component.onCompleted: {
                brands.append({ idRole: String(DeviceBrand.korvane), nameRole: qsTr("KORVANE") })
                brands.append({ idRole: String(DeviceBrand.onvif), nameRole: qsTr("ONVIF") })
                brands.append({ idRole: String(DeviceBrand.rtsp), nameRole: qsTr("RTSP") })
                dropList.model = brands
                dropList.canEmpty = false
                dropList.setSelectIDList([String(DeviceBrand.korvane)])
            }
            onSelectedIdsChanged: if (selectedIds.length > 0) panel.brandType = Number(selectedIds[0])
        }
        Row {
            spacing: 6
            InputBox {
                id: addressBox
                objectName: "addressBox"
                width: column.width - portBox.width - colon.width - 2 * parent.spacing
                hintText: panel.state === "rtsp" ? qsTr("URL") : qsTr("IP/Domain name")
                leaveFocusWhenAccepted: false
                inputBoxTxtInfo.maximumLength: 128
                inputBoxTxtInfo.activeFocusOnTab: false
                onKeyPressed: panel.userTyped()
                onTextChanged: {
                    panel.readAddress()
                    panel.validate()
                }
            }
            Text {
                id: colon
                anchors.verticalCenter: parent.verticalCenter
                text: ":"
                color: "white"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
            InputBox {
                id: portBox
                objectName: "portBox"
                width: 72
                text: "80"
                hintText: qsTr("Port")
                inputStyle: KvInputBoxStyle.inputStyle.number
                leaveFocusWhenAccepted: false
                inputBoxTxtInfo.maximumLength: 5
                inputBoxTxtInfo.activeFocusOnTab: false
                onKeyPressed: panel.userTyped()
                onTextChanged: panel.validate()
            }
        }
        InputBox {
            id: macBox
            objectName: "macBox"
            width: column.width
            visible: panel.state === "rtsp"
            hintText: qsTr("MAC (Optional)")
            leaveFocusWhenAccepted: false
            inputBoxTxtInfo.maximumLength: 128
            inputBoxTxtInfo.activeFocusOnTab: false
            onKeyPressed: panel.userTyped()
        }
        Text {
            objectName: "manualAddHint"
            width: column.width
            visible: text !== ""
            text: panel.hintLine
            color: "#f5b800"
            wrapMode: Text.WordWrap
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
        Row {
            spacing: 10
            z: 1
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Protocol")
                color: "white"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
            ComboBox {
                id: protocolBox
                objectName: "protocolComboBox"
                width: 120
                host: panel
                Component.onCompleted: {
                    dropList.model = protocols
                    dropList.canEmpty = false
                    dropList.setSelectIDList(["TCP"])
                }
                onSelectedIdsChanged: {
                    if (selectedIds.length === 0)
                        return
                    panel.streamingProtocol = String(selectedIds[0])
                    panel.useSSL = panel.streamingProtocol === "HTTPS"
                }
            }
        }
        Item {
            width: column.width
            height: addButton.height
            TextButton {
                id: addButton
                objectName: "btnAddManualDevice"
                anchors.right: parent.right
                minWidth: 100
                text: qsTr("Add")
                enabled: panel.canAdd
                onClicked: panel.add()
            }
        }
    }
}
