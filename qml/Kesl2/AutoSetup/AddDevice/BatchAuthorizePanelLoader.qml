import QtQuick 2.15
import "DeviceRows.js" as Rows
import "."

// The chosen devices that still need authorising before Next goes on: the list is made from the
// unfiltered found cameras; answers update it, and once it is empty the page tries Next again.
// The panel that shows it is a placeholder until the authorisation panels are built.
Item {
    id: root

    property var deviceModelWithOutFilter: null
    readonly property int count: list.count
    readonly property alias model: list
    readonly property bool opened: panel.visible

    signal authorize(string username, string password)
    signal tryInsertCamera()

    function createModel(insertedDeviceIds) {
        list.clear()
        for (var i = 0; i < insertedDeviceIds.length; ++i) {
            var id = insertedDeviceIds[i]
            var status = Rows.field(deviceModelWithOutFilter, id, "statusRole")
            if (status === undefined || status === DeviceStatusType.authSuccess || status === DeviceStatusType.offlineAuthed)
                continue
            list.append({ idRole: id, ipRole: String(Rows.field(deviceModelWithOutFilter, id, "ipRole")),
                          macRole: String(Rows.field(deviceModelWithOutFilter, id, "macRole")), statusRole: status })
        }
    }
    function open() { panel.visible = true }
    function close() { panel.visible = false }
    // An authorisation answer for `id`: accepted devices leave the list, others keep their status.
    function update(id) {
        var at = -1
        for (var i = 0; i < list.count; ++i)
            if (String(list.get(i).idRole) === String(id))
                at = i
        if (at < 0)
            return
        var status = Rows.field(deviceModelWithOutFilter, id, "statusRole")
        if (status === DeviceStatusType.authSuccess || status === DeviceStatusType.offlineAuthed)
            list.remove(at)
        else
            list.setProperty(at, "statusRole", status)
        if (list.count === 0 && panel.visible) {
            close()
            tryInsertCamera()
        }
    }

    ListModel { id: list }

    Rectangle {
        id: panel
        objectName: "batchAuthorizePanel"
        visible: false
        width: 360
        height: 160
        color: "#33393d"
        Text {
            anchors.centerIn: parent
            text: qsTr("Authorize %1 selected devices").arg(list.count)
            color: "white"
            font.pixelSize: 14
        }
    }
}
