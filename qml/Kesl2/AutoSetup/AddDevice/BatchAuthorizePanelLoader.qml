import QtQuick 2.15
import "DeviceRows.js" as Rows
import "."

// The chosen devices that still need authorising before Next goes on, and the panel that walks
// through them (loaded while open). The list is made from the unfiltered found cameras; each
// answer updates it; an accepted device leaves it after a short pause, and once it is empty the
// panel closes and the page tries Next again.
Item {
    id: root

    property var deviceModelWithOutFilter: null
    // the pause before an accepted device slides out of the list, and the slide
    property int removePause: 500
    readonly property int slideDuration: 200
    readonly property int count: list.count
    readonly property alias model: list
    readonly property bool opened: !!loader.item && loader.item.visible
    readonly property alias panel: loader.item

    signal authorize(string username, string password)
    signal tryInsertCamera()

    function _accepted(status) {
        return status === DeviceStatusType.authSuccess || status === DeviceStatusType.offlineAuthed
    }
    function _rowOf(id) {
        for (var i = 0; i < list.count; ++i)
            if (String(list.get(i).idRole) === String(id))
                return i
        return -1
    }
    function listedIds() {
        var out = []
        for (var i = 0; i < list.count; ++i)
            out.push(list.get(i).idRole)
        return out
    }
    function createModel(insertedDeviceIds) {
        list.clear()
        for (var i = 0; i < insertedDeviceIds.length; ++i) {
            var id = insertedDeviceIds[i]
            var status = Rows.field(deviceModelWithOutFilter, id, "statusRole")
            if (status === undefined || _accepted(status))
                continue
            list.append({ idRole: id, ipRole: String(Rows.field(deviceModelWithOutFilter, id, "ipRole")),
                          macRole: String(Rows.field(deviceModelWithOutFilter, id, "macRole")), statusRole: status })
        }
    }
    function open() {
        loader.active = true
        loader.item.model = list
        loader.item.enableApplyButton()
        loader.item.open()
    }
    function close() {
        if (loader.item)
            loader.item.close()
    }
    // An authorisation answer for `id` while the panel is open: an accepted device leaves the list,
    // any other keeps its new status; Apply comes back once nothing is authorising.
    function update(id) {
        if (!loader.item)
            return
        var at = _rowOf(id)
        var status = Rows.field(deviceModelWithOutFilter, id, "statusRole")
        if (at < 0 || status === undefined)
            return
        list.setProperty(at, "statusRole", status)
        if (_accepted(status))
            removal.createObject(root, { deviceId: id, interval: root.removePause }).start()
        for (var i = 0; i < list.count; ++i)
            if (list.get(i).statusRole === DeviceStatusType.authorizing)
                return
        loader.item.enableApplyButton()
    }
    function _remove(id) {
        var at = _rowOf(id)
        if (at < 0 || !loader.item)
            return
        list.remove(at)
        if (list.count === 0)
            finishing.restart()
    }

    width: loader.item ? loader.item.width : 0
    height: loader.item ? loader.item.height : 0

    ListModel { id: list }
    Component {
        id: removal
        Timer {
            property var deviceId
            onTriggered: {
                root._remove(deviceId)
                destroy()
            }
        }
    }
    // the last device's slide is seen before the panel goes
    Timer {
        id: finishing
        interval: root.slideDuration
        onTriggered: {
            if (!loader.item || list.count > 0)
                return
            loader.item.close()
            root.tryInsertCamera()
        }
    }
    Loader {
        id: loader
        objectName: "batchAuthorizePanelItem"
        active: false
        source: "BatchAuthorizePanel.qml"
        onLoaded: item.forceActiveFocus()
    }
    Connections {
        target: loader.item
        function onClickAuthorizeButton(user, password) { root.authorize(user, password) }
        function onClosed() { loader.active = false }
    }
}
