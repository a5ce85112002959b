import QtQuick 2.15
import "../Panel"
import "../InputBox"
import "../Topology"
import "../../KorvQuick/KvScrollArea"
import "../../fonts"

// The receivers beside the map: filter, show or hide each (Shift extends a click over a range),
// "All GPS", and a click on a row focuses its receiver. A receiver whose station is disconnected
// shows the offline eye. The display list is the client settings' one; the rows are the map's
// receivers, given as [{idRole, nameRole, relayPathRole, colorIndexRole}].
Panel {
    id: root

    readonly property int rowHeight: 40
    readonly property int listTopMargin: 141
    readonly property int listBottomMargin: 30
    readonly property int minPanelHeight: listTopMargin + listBottomMargin + 30
    property real maxPanelHeight: 200
    property string focusGPSId: ""
    // the height the user dragged the panel to (0: as high as its rows)
    property real requestedHeight: 0

    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    property var topology: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null

    // every receiver, sorted by name; the ones the filter keeps, in that order
    property var rows: []
    readonly property var shownRows: _filtered(rows, filterBox.text)
    readonly property var displayList: clientSettings && clientSettings.gpsDisplayList ? clientSettings.gpsDisplayList : []
    property var disconnectedStations: []
    // the id of the row clicked last (Shift+click ranges start there)
    property string lastClickedId: ""
    readonly property bool displayAll: rows.length > 0 && rows.every(function (r) { return _listed(r.idRole) })
    property QtObject stationModel: null

    signal clicked(string gpsId)
    signal closed()

    width: 240
    height: Math.max(minPanelHeight, Math.min(maxPanelHeight,
                                              requestedHeight > 0 ? requestedHeight
                                                                  : listTopMargin + listBottomMargin
                                                                    + Math.max(1, shownRows.length) * rowHeight))
    color: "#2a2d31"
    radius: 2

    function setGPSDataMap(dataMap) {
        var list = (dataMap || []).map(function (r) {
            return { idRole: String(r.idRole), nameRole: String(r.nameRole === undefined ? "" : r.nameRole),
                     relayPathRole: String(r.relayPathRole === undefined ? "" : r.relayPathRole),
                     colorIndexRole: Number(r.colorIndexRole) || 0 }
        })
        list.sort(function (a, b) { return a.nameRole.localeCompare(b.nameRole) })
        rows = list
    }

    // The filter is a case-insensitive regular expression searched in the name; a text that is no
    // valid expression (a lone "(") is searched as it stands.
    function matcher(text) {
        var t = String(text === undefined || text === null ? "" : text)
        if (t === "")
            return function () { return true }
        try {
            var pattern = new RegExp(t, "i")
            return function (name) { return pattern.test(name) }
        } catch (e) {
            var lower = t.toLowerCase()
            return function (name) { return String(name).toLowerCase().indexOf(lower) >= 0 }
        }
    }
    function _filtered(all, text) {
        var match = matcher(text)
        return all.filter(function (r) { return match(r.nameRole) })
    }
    function _listed(id) {
        var list = displayList
        for (var i = 0; i < list.length; ++i)
            if (String(list[i]) === String(id))
                return true
        return false
    }
    // A receiver is offline when its station, or a station it is relayed through, is disconnected.
    function isOffline(relayPath) {
        var path = String(relayPath || "")
        if (path === "")
            return false
        return disconnectedStations.some(function (s) { return path === s || path.indexOf(s + "/") === 0 })
    }

    function _add(ids) {
        if (clientSettings && ids.length > 0)
            clientSettings.addDisplayGPSes(ids)
    }
    function _remove(ids) {
        if (clientSettings && ids.length > 0)
            clientSettings.removeDisplayGPSes(ids)
    }
    // The ids from the row clicked before to `gpsId`, in the shown order, with Shift and a previous
    // click still shown; otherwise `gpsId` alone.
    function _range(gpsId, shift) {
        var ids = shownRows.map(function (r) { return r.idRole })
        var to = ids.indexOf(gpsId)
        var from = shift && lastClickedId !== "" ? ids.indexOf(lastClickedId) : -1
        if (to < 0 || from < 0)
            return [gpsId]
        return ids.slice(Math.min(from, to), Math.max(from, to) + 1)
    }
    function eyeClicked(gpsId, show, shift) {
        var ids = _range(gpsId, shift)
        lastClickedId = gpsId
        if (show)
            _add(ids.filter(function (id) { return !_listed(id) }))
        else
            _remove(ids.filter(function (id) { return _listed(id) }))
    }
    function rowClicked(gpsId, shift) {
        var ids = _range(gpsId, shift)
        lastClickedId = gpsId
        _add(ids.filter(function (id) { return !_listed(id) }))
        clicked(gpsId)
    }
    function displayAllClicked() {
        var ids = rows.map(function (r) { return r.idRole })
        if (displayAll)
            _remove(ids)
        else
            _add(ids.filter(function (id) { return !_listed(id) }))
    }

    // The disconnected stations of the filtered topology, read once; the plug-in's signal keeps
    // them after that.
    function _readStations() {
        var m = stationModel
        var down = []
        if (!m)
            return down
        var dataRole = TopologyTreeRoles.dataRole
        function walk(parent) {
            var n = parent ? m.rowCount(parent) : m.rowCount()
            for (var i = 0; i < n; ++i) {
                var idx = parent ? m.index(i, 0, parent) : m.index(i, 0)
                var rec = m.data(idx, dataRole)
                if (rec && rec.nodeTypeRole === TopologyNodeType.station && rec.connectedRole === false
                        && down.indexOf(String(rec.idRole)) < 0)
                    down.push(String(rec.idRole))
                walk(idx)
            }
        }
        walk(null)
        return down
    }
    function stationConnectionChanged(stationId, connected) {
        var id = String(stationId)
        var down = disconnectedStations.filter(function (s) { return s !== id })
        if (!connected)
            down.push(id)
        disconnectedStations = down
    }

    Component.onCompleted: {
        if (topology && typeof topology.getFilteredStandardTopologyModel === "function") {
            stationModel = topology.getFilteredStandardTopologyModel(root)
            if (stationModel && typeof stationModel.setFilter === "function")
                stationModel.setFilter([{ role: "nodeTypeRole", value: TopologyNodeType.station }])
        }
        disconnectedStations = _readStations()
    }

    Connections {
        target: root.topology
        ignoreUnknownSignals: true
        function onStationConnectionStatusChanged(stationNodeId, connected) {
            root.stationConnectionChanged(stationNodeId, connected)
        }
    }

    Text {
        x: 12
        height: 40
        verticalAlignment: Text.AlignVCenter
        text: qsTr("GPS")
        color: "#e0e0e0"
        font.family: RobotoMedium.name
        font.pixelSize: 16
    }
    Image {
        width: 24
        height: 24
        x: root.width - width - 8
        y: 8
        source: "../../img/btn_window_close.svg"
        MouseArea {
            objectName: "gpsListCloseButton"
            anchors.fill: parent
            onClicked: root.closed()
        }
    }

    FilterInputBox {
        id: filterBox
        objectName: "gpsFilterBox"
        x: 10
        y: 48
        width: root.width - 20
        height: 32
        hintText: qsTr("Search GPS")
    }

    DisplayAllGPSButton {
        id: allButton
        objectName: "displayAllGPSButton"
        y: 92
        width: root.width
        displayAll: root.displayAll
        onClicked: root.displayAllClicked()
    }

    Image {
        id: notFound
        objectName: "gpsNotFound"
        anchors.horizontalCenter: parent.horizontalCenter
        y: allButton.y + allButton.height + 8
        width: 120
        height: 90
        fillMode: Image.PreserveAspectFit
        visible: root.shownRows.length === 0 && filterBox.text !== ""
        source: "../../img/illustration_result_not_found.svg"
    }

    KvScrollArea {
        id: scroll
        objectName: "gpsListScroll"
        y: root.listTopMargin
        width: root.width
        height: Math.max(0, root.height - root.listTopMargin - root.listBottomMargin)
        visible: !notFound.visible
        horizontalBarPolicy: ScrollBarType.disabled
        scrollbarVerticalOverContent: true
        // rows placed by index: a positioner would place them only at the next frame
        Item {
            width: scroll.width
            height: root.shownRows.length * root.rowHeight
            Repeater {
                model: root.shownRows
                GPSItemDelegate {
                    objectName: "gpsRow_" + modelData.idRole
                    y: index * root.rowHeight
                    width: scroll.width
                    name: modelData.nameRole
                    markColor: "#" + GPSColor.colorList[modelData.colorIndexRole % GPSColor.colorList.length]
                    show: root._listed(modelData.idRole)
                    selected: modelData.idRole === root.focusGPSId
                    showStationDisconnected: root.isOffline(modelData.relayPathRole)
                    onClicked: root.rowClicked(modelData.idRole, shiftHeld)
                    onShowGPS: root.eyeClicked(modelData.idRole, true, shiftHeld)
                    onHideGPS: root.eyeClicked(modelData.idRole, false, shiftHeld)
                }
            }
        }
    }

    // the bottom edge: dragging it sets the panel's height within its bounds
    MouseArea {
        objectName: "gpsListResize"
        y: root.height - 8
        width: root.width
        height: 8
        cursorShape: Qt.SizeVerCursor
        onPositionChanged: if (pressed) root.requestedHeight = mapToItem(root, mouse.x, mouse.y).y
    }
}
