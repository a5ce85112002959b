import QtQuick 2.15
import "../Panel"
import "."

// Leads from the known NAS servers (or the form that adds one) through a server's folders to the
// folder that becomes a recording path. It talks to the plug-in only through its owner: the
// signals ask, addNASResult and openNASFolderResult answer. Shown exactly while it holds the focus.
FocusScope {
    id: root

    property var nasServerModel: null
    property var nasServerDirModel: null
    property int panelWidth: 340
    property int selectServerPanelHeight: 350
    property int addServerPanelHeight: 380
    property int chooseFolderPanelHeight: 380
    property int serverListViewWidth: 240
    property int chooseFolderListViewWidth: 240
    property bool closeButtonVisible: true
    // "selectServer" | "addServer" | "chooseFolder"
    property string viewState: "selectServer"
    property var selectedServerId: ""

    signal serverAdded(string host, string logonDomain, string username, string password)
    signal addServerCanceled()
    signal folderOpened(string path, string logonDomain, string username, string password)
    signal recordingPathAdded(string path, string logonDomain, string username, string password)

    function open() {
        if (!nasServerModel || NASUtil.rowCount(nasServerModel) === 0)
            viewState = "addServer"
        forceActiveFocus()
    }
    function close() { focus = false }
    function closeDropShadow() { panel.dropShadow.visible = false }

    function addNASResult(result, srvId) {
        if (!visible)
            return
        form.addNASResult(result)
        if (result !== NASResultCode.nonError)
            return
        var row = NASUtil.getRowById(nasServerModel, srvId)
        if (row !== undefined)
            serverList.open(row)
    }
    function openNASFolderResult(result, path) {
        if (!visible)
            return
        if (result === NASResultCode.nonError) {
            serverList.reset()
            folders.setPath(path)
            viewState = "chooseFolder"
            return
        }
        serverList.setError()
        folders.setError()
    }

    // the stored logon of the chosen server
    function _logon() {
        return NASUtil.getModelInfo(nasServerModel, selectedServerId)
               || { logonDomainRole: "", userNameRole: "", passwordRole: "" }
    }
    function _text(v) { return v === undefined || v === null ? "" : String(v) }

    visible: focus
    width: panelWidth
    height: viewState === "addServer" ? addServerPanelHeight
          : viewState === "chooseFolder" ? chooseFolderPanelHeight : selectServerPanelHeight

    onVisibleChanged: {
        if (!visible) {
            viewState = "selectServer"
            selectedServerId = ""
        }
    }

    Panel {
        id: panel
        objectName: "nasSetupBackground"
        anchors.fill: parent
        color: "#2b3033"
        Component.onCompleted: dropShadow.visible = true
    }

    PanelCloseButton {
        objectName: "btnNasPanelClose"
        z: 1
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        visible: root.closeButtonVisible
        onClicked: root.close()
    }

    ServerListView {
        id: serverList
        objectName: "nasServerListView"
        anchors.fill: parent
        anchors.topMargin: 40
        anchors.bottomMargin: 20
        visible: root.viewState === "selectServer"
        listViewWidth: root.serverListViewWidth
        nasServerModel: root.nasServerModel
        onAddServerBtnclicked: root.viewState = "addServer"
        onServerSelected: {
            root.selectedServerId = srvId
            var s = root._logon()
            root.folderOpened(NASUtil.rootPath(root._text(s.nameRole)), root._text(s.logonDomainRole),
                              root._text(s.userNameRole), root._text(s.passwordRole))
        }
    }

    AddServerForm {
        id: form
        objectName: "nasAddServerForm"
        anchors.fill: parent
        visible: root.viewState === "addServer"
        focus: visible
        onAccepted: root.serverAdded(host, logonDomain, username, password)
        onRejected: {
            root.viewState = "selectServer"
            root.addServerCanceled()
        }
    }

    ChooseFolder {
        id: folders
        objectName: "nasChooseFolder"
        anchors.fill: parent
        anchors.topMargin: 40
        anchors.bottomMargin: 20
        visible: root.viewState === "chooseFolder"
        listViewWidth: root.chooseFolderListViewWidth
        nasServerDirModel: root.nasServerDirModel
        onFolderSelected: {
            var s = root._logon()
            root.folderOpened(path, root._text(s.logonDomainRole), root._text(s.userNameRole),
                              root._text(s.passwordRole))
        }
        onAccepted: {
            var s = root._logon()
            root.recordingPathAdded(path, root._text(s.logonDomainRole), root._text(s.userNameRole),
                                    root._text(s.passwordRole))
            root.close()
        }
        onRejected: root.viewState = "selectServer"
    }
}
