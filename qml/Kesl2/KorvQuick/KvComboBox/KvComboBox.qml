import QtQuick 2.15
import "../KvStateStyleRect"
import "../KvSelectionList"

// A drop-down box: the names of the selected rows, and a KvSelectionList in a panel laid under (or
// above) the box inside `host`. Fully usable by keyboard: Space opens, Up/Down move a highlight,
// Enter clicks the highlighted row, Escape closes.
KvStateStyleRect {
    id: root

    property bool opened: false
    property int showMaxItemCount: 6
    property string splitSymbol: ", "
    property var host: root
    property bool upsideDown: false
    property int hoverInnerMargin: 0
    property real listTopBtmSpace: 0
    property string textFont: ""
    property url openIconImg: "./img/btn_global_upward_black.svg"
    property url closeIconImg: "./img/btn_global_downward_black.svg"
    property var dropDownPanelListTextColor: undefined
    readonly property var selectedIds: dropList.jsSelectedIDList
    property var mouseinfo: null
    property alias dropDownPanel: panel
    property alias dropDownPanelInnerBdr: innerBorder
    property alias dropList: list
    property alias txtInfo: label

    // Rows above the model's first row (the select-all header of the multi-selection box).
    property int headerRowCount: 0
    // The highlighted row counted with the header rows; -1 when nothing is highlighted.
    property int highlightRow: -1
    readonly property int modelCount: list.model && list.model.count !== undefined ? list.model.count : 0
    readonly property int shownRowCount: headerRowCount + modelCount

    signal clicked(var mouse)
    signal entered(var pos)
    signal exited(var pos)
    signal enterPressed()

    width: 200
    height: 30
    radius: 3
    color: opened ? "#ffffff" : "#d4d4d4"
    hoverColor: "#000000"
    border.width: hoverInnerMargin * 2
    isHovered: area.containsMouse
    activeFocusOnTab: true

    // The text of the box; the multi-selection box words it differently.
    function composeText() { return selectedNames() }
    function selectedNames() {
        var names = []
        var ids = list.jsSelectedIDList
        for (var i = 0; i < ids.length; ++i)
            names.push(list.getNameByID(ids[i]))
        return names.join(splitSymbol)
    }
    function refreshText() { label.text = composeText() }
    // The model gained or lost rows.
    function modelRowsChanged() { refreshText() }

    // Acts on a row (header rows included) as a click would; the multi-selection box adds its header.
    function clickRow(shownRow) { clickModelRow(shownRow) }
    function clickModelRow(shownRow) {
        var row = shownRow - headerRowCount
        if (row < 0 || row >= modelCount)
            return
        _scrollToShow(shownRow)
        // A list refilled while its panel was closed lays its rows out only when next polished: until
        // then a reused row may still show an entry of the old model.
        list.listInfo.forceLayout()
        var item = list.listInfo.itemAtIndex(row)
        if (!item)
            return
        list.rowClicked(item, row, { button: Qt.LeftButton, x: item.width / 2, y: item.height / 2 })
    }
    // Enter with nothing highlighted: only a box with a header row acts on it (toggling all rows).
    function enterWithoutHighlight() {
        if (headerRowCount > 0)
            clickRow(0)
    }

    // Model rows of the selected ids, in model order; looked up by id so that long lists open fast.
    function selectedRows() {
        var rows = []
        var ids = list.jsSelectedIDList
        if (!list.model)
            return rows
        for (var i = 0; i < ids.length; ++i) {
            var row = list.rowOfId(ids[i])
            if (row >= 0 && rows.indexOf(row) < 0)
                rows.push(row)
        }
        return rows.sort(function (a, b) { return a - b })
    }
    function _topRow() {
        return Math.round((list.listInfo.contentY - list.listInfo.originY) / list.itemHeight)
    }
    function _scrollTo(top) {
        var last = Math.max(0, shownRowCount - showMaxItemCount)
        top = Math.max(0, Math.min(top, last))
        list.listInfo.contentY = list.listInfo.originY + top * list.itemHeight
    }
    function _scrollToShow(shownRow) {
        var top = _topRow()
        if (shownRow < top)
            _scrollTo(shownRow)
        else if (shownRow >= top + showMaxItemCount)
            _scrollTo(shownRow - showMaxItemCount + 1)
    }
    function _place() {
        if (!host)
            return
        var p = root.mapToItem(host, 0, upsideDown ? -panel.height : root.height)
        panel.x = p.x
        panel.y = p.y
    }
    function _prepareOpen() {
        _place()
        highlightRow = -1
        var ids = list.jsSelectedIDList
        var rows = selectedRows()
        if (ids.length > 0 && rows.length === 0) {
            _GLog_.log(_GLog_.info, "KvComboBox", "Selected ID index not found when open ComboBox")
        } else if (rows.length > 0 && rows.length < modelCount) {
            highlightRow = rows[0] + headerRowCount
            _scrollTo(highlightRow)
            return
        }
        _scrollTo(0)
    }

    onOpenedChanged: {
        if (opened)
            _prepareOpen()
        else
            _scrollTo(0)
    }
    onActiveFocusChanged: if (!activeFocus) opened = false
    onUpsideDownChanged: if (opened) _place()

    Connections {
        target: list
        function onJsSelectedIDListChanged() { root.refreshText() }
        function onItemClicked(isSelected, id, index, pos, btnType) {
            root.highlightRow = index + root.headerRowCount
            // A single choice is made: the list has done its job.
            if (btnType === Qt.LeftButton && list.singleSelectMode && root.headerRowCount === 0)
                root.opened = false
        }
    }
    Connections {
        target: list.model && typeof list.model === "object" ? list.model : null
        ignoreUnknownSignals: true
        function onRowCountChanged() { root.modelRowsChanged() }
        // a ListModel announces its rows by its count
        function onCountChanged() { root.modelRowsChanged() }
        function onDataChanged() { root.refreshText() }
    }

    Keys.onPressed: {
        switch (event.key) {
        case Qt.Key_Space:
            forceActiveFocus()
            opened = true
            break
        case Qt.Key_Enter:
        case Qt.Key_Return:
            enterPressed()
            if (!opened)
                break
            if (highlightRow < 0) {
                enterWithoutHighlight()
                break
            }
            var header = highlightRow < headerRowCount
            clickRow(highlightRow)
            if (headerRowCount === 0 && !header)
                opened = false
            break
        case Qt.Key_Down:
            if (opened && highlightRow < shownRowCount - 1) {
                highlightRow += 1
                _scrollToShow(highlightRow)
            }
            break
        case Qt.Key_Up:
            if (opened && highlightRow > 0) {
                highlightRow -= 1
                _scrollToShow(highlightRow)
            }
            break
        case Qt.Key_Escape:
            opened = false
            break
        default:
            return
        }
        event.accepted = true
    }

    Text {
        id: label
        objectName: "comboText"
        x: 10
        width: icon.x - x - 4
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#101010"
        font.family: root.textFont
        font.pixelSize: 14
    }
    Image {
        id: icon
        objectName: "comboIcon"
        width: 16
        height: 16
        x: root.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        source: root.opened ? root.openIconImg : root.closeIconImg
    }
    MouseArea {
        id: area
        objectName: "comboMouse"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            root.mouseinfo = Qt.point(mouse.x, mouse.y)
            if (mouse.button !== Qt.LeftButton)
                return
            root.opened = !root.opened
            if (root.opened)
                root.forceActiveFocus()
            root.clicked(mouse)
        }
        onEntered: root.entered(Qt.point(mouseX, mouseY))
        onExited: root.exited(Qt.point(mouseX, mouseY))
        onPositionChanged: root.mouseinfo = Qt.point(mouse.x, mouse.y)
    }

    Rectangle {
        id: panel
        objectName: "dropDownPanel"
        parent: root.host
        visible: root.opened
        z: 1000
        width: root.width
        height: Math.min(root.shownRowCount, root.showMaxItemCount) * list.itemHeight + 2 * root.listTopBtmSpace
        color: list.itemColor
        onVisibleChanged: if (visible) root._place()

        KvSelectionList {
            id: list
            objectName: "dropList"
            x: 0
            y: root.listTopBtmSpace
            width: parent.width
            height: parent.height - 2 * root.listTopBtmSpace
            listFontFamily: root.textFont
            // Rows scrolled out are handed to the rows scrolled in: keys walk long lists row by row.
            listInfo.reuseItems: true
        }
        Rectangle {
            id: highlight
            objectName: "comboHighlight"
            parent: list.listInfo.contentItem
            visible: root.highlightRow >= 0
            z: 10
            x: 0
            y: (root.highlightRow - root.headerRowCount) * list.itemHeight
            width: list.rowWidth
            height: list.itemHeight
            color: "#26ffffff"
            border.color: "#ffffff"
            border.width: 1
        }
        Rectangle {
            id: innerBorder
            objectName: "dropDownPanelInnerBdr"
            anchors.fill: parent
            color: "transparent"
            border.color: "#4f4f4f"
            border.width: 1
        }
    }
}
