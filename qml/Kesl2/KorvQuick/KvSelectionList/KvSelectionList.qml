import QtQuick 2.15
import "../KvScrollArea"
import "."

// A scrolled list of rows (idRole, nameRole) with single or multiple selection, toggling, a
// selection limit, in-place editing of one row, and look-ups by id and name. The selection is
// `jsSelectedIDList` (ids in selection order); rows that leave the model leave it too.
Rectangle {
    id: root

    property alias model: list.model
    property alias delegate: list.delegate
    property int itemHeight: 30
    property bool singleSelectMode: true
    property bool beToggle: false
    property int maxSelectAmount: 1
    property bool canEmpty: true
    property int passMouseBtnType: Qt.LeftButton
    property var jsSelectedIDList: []
    property string currentEditID: "-1"
    property bool showTip: false
    property color itemColor: "#101010"
    property string listFontFamily: ""
    property alias mouseInfo: background
    property alias listInfo: list
    property alias scrollAreaInfo: scroll
    property alias dropShadowVisible: shadow.visible
    readonly property real rowWidth: list.width

    signal itemClicked(bool isSelected, string id, int index, var pos, int btnType)
    signal itemEntered(int index, string id, string name)
    signal itemExited()
    signal editableInputAccept(string id, int index, string inputString)
    signal bgClicked()

    width: 160
    height: 240
    color: itemColor

    // ---- selection ----
    function _changed() { jsSelectedIDListChanged() }

    function selectID(id) {
        if (jsSelectedIDList.length >= maxSelectAmount)
            return false
        jsSelectedIDList.push(String(id))
        _changed()
        return true
    }
    function unSelectID(index) {
        if (!canEmpty && jsSelectedIDList.length === 1)
            return false
        jsSelectedIDList.splice(index, 1)
        _changed()
        return true
    }
    function cleanSelectIDList(internal) {
        if (internal)
            jsSelectedIDList.length = 0
        else
            jsSelectedIDList = []
        _changed()
    }
    function setSelectIDList(ids) {
        cleanSelectIDList(true)
        var wanted = (ids || []).map(String)
        for (var row = 0; row < _count(); ++row) {
            var id = _id(row)
            if (wanted.indexOf(id) >= 0 && !selectID(id))
                break
        }
    }
    function selectItemByRows(rows) {
        cleanSelectIDList(true)
        var sorted = (rows || []).slice().sort(function (a, b) { return a - b })
        for (var i = 0; i < sorted.length; ++i)
            if (sorted[i] >= 0 && sorted[i] < _count() && !selectID(_id(sorted[i])))
                break
    }
    function findSelectedIDIdx() {
        var rows = []
        for (var row = 0; row < _count(); ++row)
            if (jsSelectedIDList.indexOf(_id(row)) >= 0)
                rows.push(row)
        return rows
    }
    function getSelectedIdRoleList() { return jsSelectedIDList.slice() }

    // ---- look-ups ----
    function _count() { return model && model.count !== undefined ? model.count : 0 }
    // the plug-ins' models answer look-ups themselves; a ListModel of fixed rows is read row by row
    function _value(row, role) {
        var v = typeof model.FindItemValue === "function" ? model.FindItemValue(row, role)
                                                           : (model.get(row) || {})[role]
        return v === undefined || v === null ? "" : String(v)
    }
    function _id(row) { return _value(row, "idRole") }
    function _name(row) { return _value(row, "nameRole") }
    function getAllIDList() {
        var ids = []
        for (var row = 0; row < _count(); ++row)
            ids.push(_id(row))
        return ids
    }
    function getNameList() {
        var names = []
        for (var row = 0; row < _count(); ++row)
            names.push(_name(row))
        return names
    }
    function getListItem(row) { return row >= 0 && row < _count() ? model.get(row) : undefined }
    function _rowOfName(name) {
        for (var row = 0; row < _count(); ++row)
            if (_name(row) === String(name))
                return row
        return -1
    }
    function getListItemByName(name) { return getListItem(_rowOfName(name)) }
    function getIdByName(name) {
        var row = _rowOfName(name)
        return row < 0 ? "" : _id(row)
    }
    // The row of an id: the plug-ins' models look it up, a ListModel is read row by row; -1 if absent.
    function rowOfId(id) {
        if (model && typeof model.FindItemRow === "function")
            return model.FindItemRow(String(id))
        return getAllIDList().indexOf(String(id))
    }
    function getNameByID(id) {
        var row = rowOfId(id)
        return row < 0 ? "" : _name(row)
    }
    function namesEqual(names) {
        var mine = getNameList()
        if (!names || names.length !== mine.length)
            return false
        for (var i = 0; i < mine.length; ++i)
            if (String(names[i]) !== mine[i])
                return false
        return true
    }
    function scrollToItem(name) { scrollToItemByRow(_rowOfName(name)) }
    function scrollToItemByRow(row) {
        if (row >= 0 && row < _count())
            list.positionViewAtIndex(row, ListView.Contain)
    }
    function editListItem(id) { currentEditID = String(id) }

    // Called by the row delegates.
    function rowClicked(rowItem, row, mouse) {
        if (!(mouse.button & passMouseBtnType))
            return
        var id = rowItem.rowID
        var pos = rowItem.mapToItem(root, mouse.x, mouse.y)
        var at = jsSelectedIDList.indexOf(id)
        var selected = at >= 0
        if (mouse.button === Qt.LeftButton) {
            if (beToggle && selected) {
                if (unSelectID(at))
                    selected = false
            } else if (!selected || singleSelectMode) {
                if (singleSelectMode)
                    cleanSelectIDList(true)
                selected = selectID(id)
            }
        }
        currentEditID = "-1"
        itemClicked(selected, id, row, pos, mouse.button)
        rowItem.clicked(mouse)
    }

    // Rows that leave the model leave the selection.
    Connections {
        target: root.model && typeof root.model === "object" ? root.model : null
        ignoreUnknownSignals: true
        function onRowsRemoved() {
            var kept = root.jsSelectedIDList.filter(function (id) { return root.rowOfId(id) >= 0 })
            if (kept.length !== root.jsSelectedIDList.length)
                root.jsSelectedIDList = kept
        }
        function onModelReset() { root.cleanSelectIDList(false) }
    }

    Rectangle {
        id: shadow
        visible: false
        anchors.fill: parent
        anchors.margins: -2
        z: -1
        color: "#66000000"
    }

    MouseArea {
        id: background
        anchors.fill: parent
        onClicked: root.bgClicked()
    }

    KvScrollArea2 {
        id: scroll
        objectName: "selectionScroll"
        anchors.fill: parent
        horizontalBarPolicy: ScrollBarType.disabled
        ListView {
            id: list
            objectName: "selectionListView"
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            delegate: BasicListDelegate { hostID: root }
        }
    }
}
