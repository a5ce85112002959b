import QtQuick 2.15
import "../../fonts"

// The known NAS servers to browse, and the button that adds one.
Item {
    id: root

    property var nasServerModel: null
    property int listViewWidth: 240
    readonly property int nasServerAmount: list.count
    readonly property alias opening: list.opening

    signal addServerBtnclicked()
    signal serverSelected(var srvId)

    // The row of this server is being opened; false while another one opens or when there is none.
    function open(row) {
        if (nasServerAmount === 0 || !list.begin(row))
            return false
        root.serverSelected(nasServerModel.get(row).idRole)
        return true
    }
    function setError() { list.setError() }
    function reset() { list.reset() }

    // marks left from a request made while the list was hidden do not show when it comes back
    onVisibleChanged: if (visible) list.reset()

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.listViewWidth
        spacing: 10

        NewNASStorageButton {
            width: root.listViewWidth
            onClicked: root.addServerBtnclicked()
        }
        Text {
            objectName: "nasSelectFromLabel"
            text: qsTr("Select from")
            color: "#a1a1a1"
            font.family: RobotoRegular.name
            font.pixelSize: 13
        }
        NASList {
            id: list
            objectName: "nasServerList"
            width: root.listViewWidth
            height: Math.max(0, root.height - y)
            color: "#25292c"
            model: root.nasServerModel
            rowDelegate: ServerDelegateItem {
                objectName: "nasServerRow" + index
                width: root.listViewWidth
                name: model.nameRole !== undefined ? String(model.nameRole) : ""
                subText: model.logonDomainRole !== undefined ? String(model.logonDomainRole) : ""
                state: list.stateOf(index)
                onClicked: root.open(index)
            }
        }
    }
}
