import QtQuick 2.15
import "../../fonts"
import "../../ConfigCommon"
import "."

// Adds a NAS server: its address, the logon domain ("Host" for a local account on the server),
// the user name and the password (masked). Connect runs one connection at a time; the answer
// shows a tick or says why it failed, the boxes stay filled for another try.
FocusScope {
    id: root

    property int doneAnimationDuration: 500
    // "stop" | "processing" | "done"
    readonly property alias connectState: core.connectState
    readonly property alias failureText: failure.text
    readonly property bool canConnect: core.connectState === "stop" && isAddress(hostBox.text)
                                       && isAddress(domainBox.text)

    signal accepted(string host, string logonDomain, string username, string password)
    signal rejected()

    // A dotted IPv4 address or a host name (labels of letters, digits and inner hyphens). Digits
    // and dots alone must make an IPv4 address.
    function isAddress(text) {
        var t = String(text)
        if (/^[0-9.]+$/.test(t))
            return /^(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)(\.(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)){3}$/.test(t)
        return t.length <= 253
               && /^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$/.test(t)
    }
    function connect() {
        if (!canConnect)
            return false
        core.connectState = "processing"
        failure.text = ""
        buttons.startLoading()
        root.accepted(hostBox.text, domainBox.text, userBox.text, passwordBox.text)
        return true
    }
    // The answer to the connection; one that comes while none runs is stale.
    function addNASResult(result) {
        if (core.connectState !== "processing")
            return
        if (result === NASResultCode.nonError) {
            core.connectState = "done"
            buttons.applySuccessEffect()
            return
        }
        buttons.stopLoading()
        core.connectState = "stop"
        failure.text = result === NASResultCode.logonFailed ? qsTr("Failed to connect")
                     : result === NASResultCode.serverExist ? qsTr("The NAS storage already exists")
                     : qsTr("Other errors")
    }
    function clear() {
        buttons.stopLoading()
        core.connectState = "stop"
        failure.text = ""
        hostBox.text = ""
        domainBox.text = "Host"
        userBox.text = ""
        passwordBox.text = ""
    }

    onVisibleChanged: {
        if (!visible)
            clear()
        else
            hostBox.box.forceActiveFocus()
    }
    // Tab walks the boxes in order
    Component.onCompleted: {
        hostBox.box.KeyNavigation.tab = domainBox.box
        domainBox.box.KeyNavigation.tab = userBox.box
        userBox.box.KeyNavigation.tab = passwordBox.box
    }
    Keys.onReturnPressed: connect()
    Keys.onEnterPressed: connect()

    QtObject {
        id: core
        property string connectState: "stop"
    }

    Text {
        id: title
        objectName: "nasAddTitle"
        x: 20
        y: 10
        text: qsTr("New NAS storage")
        color: "white"
        font.family: RobotoRegular.name
        font.pixelSize: 16
    }

    Column {
        id: boxes
        x: 20
        anchors.top: title.bottom
        anchors.topMargin: 20
        spacing: 12

        NASFormField {
            id: hostBox
            label: qsTr("IP/Domain name")
            boxObjectName: "nasHostInput"
            boxWidth: root.width - 150
            regExp: /[A-Za-z0-9.\-]{0,253}/
            onEnterPressed: root.connect()
        }
        NASFormField {
            id: domainBox
            label: qsTr("Domain name")
            boxObjectName: "nasDomainInput"
            boxWidth: root.width - 150
            text: "Host"
            regExp: /[A-Za-z0-9.\-]{0,253}/
            onEnterPressed: root.connect()
        }
        NASFormField {
            id: userBox
            label: qsTr("User name")
            boxObjectName: "nasUserInput"
            boxWidth: root.width - 150
            // no control characters; the name goes to the server as it is
            regExp: /[^\x00-\x1f\x7f]{0,64}/
            onEnterPressed: root.connect()
        }
        NASFormField {
            id: passwordBox
            label: qsTr("Password")
            boxObjectName: "nasPasswordInput"
            boxWidth: root.width - 150
            passwordMask: true
            regExp: /[^\x00-\x1f\x7f]{0,64}/
            onEnterPressed: root.connect()
        }
    }

    Text {
        id: failure
        objectName: "nasAddFailure"
        x: 20
        width: root.width - 40
        anchors.top: boxes.bottom
        anchors.topMargin: 12
        visible: text !== ""
        color: "#f8c066"
        wrapMode: Text.WordWrap
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }

    CommandButtons {
        id: buttons
        objectName: "nasAddButtons"
        height: 30
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        tickDropDuration: root.doneAnimationDuration
        applyButtonText: qsTr("Connect")
        applyButtonObjName: "btnNasConnect"
        cancelButtonObjName: "btnNasAddCancel"
        applyButtonEnabled: root.canConnect
        cancelButtonEnabled: true
        onApply: root.connect()
        onCancel: root.rejected()
        onApplyAnimFinished: core.connectState = "stop"
    }
}
