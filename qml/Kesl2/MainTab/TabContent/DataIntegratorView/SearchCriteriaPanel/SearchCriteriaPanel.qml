import QtQuick 2.15
import "../../../../Common/SlidePanel"
import "../../../../Common/Button"
import "../../../../Common/TagInputBox"
import "../../../../Common/DateTimeRangeFilter"
import "../../../../KorvQuick/KvScrollArea"
import "../../../../fonts"
import "../../AlarmSearchView/SearchCriteriaPanel" as Stations
import "."

// The criteria at the left of the data integration tab: the stations above a divider dragged
// between a quarter and three quarters of the height; below it the time frame, the criteria rows (a
// field of the source and its tags) and the search button, enabled while the time frame is valid, a
// station is chosen and there is a data source.
//   SearchCriteriaPanel { onStartSearch: view.search(startTimestamp, endTimestamp, filters) }
SlidePanel {
    id: root
    objectName: "dataCriteriaPanel"

    property var host: root
    property bool hasCategory: false
    readonly property var currentSelectedIDs: stations.currentSelectedIDs
    readonly property alias logic: logic
    readonly property alias stationSelection: stations
    readonly property alias timeFilter: timeFilter
    readonly property alias rows: repeater
    readonly property alias addButton: add
    readonly property alias searchButton: searchButton
    readonly property alias divider: divider
    readonly property bool canSearch: hasCategory && timeFilter.isValid && currentSelectedIDs.length > 0

    signal startSearch(var startTimestamp, var endTimestamp, var filters)

    function init(uid) {
        logic.uid = String(uid)
        logic.resetCriteria()
    }
    function show() { open() }
    function hide() { close() }
    function changeCategory(category) { logic.changeCategory(category) }
    // every row's field and tags stored first
    function commitRows() {
        for (var i = 0; i < repeater.count; ++i) {
            if (repeater.itemAt(i))
                repeater.itemAt(i).commit()
        }
    }
    function search() {
        if (!canSearch)
            return false
        commitRows()
        var now = timeFilter.getNow()
        var clock = timeFilter.getNow
        timeFilter.getNow = function () { return now }
        var start = timeFilter.getStartTimestamp()
        var end = timeFilter.getEndTimestamp()
        timeFilter.getNow = clock
        startSearch(start, logic.endOfSecond(end), logic.filters())
        return true
    }

    position: SlidePosition.panelLeft
    slideDuration: 500
    slideEasing: Easing.InOutQuart

    SearchCriteriaPanelLogic {
        id: logic
        owner: root
    }

    Stations.StationSelection {
        id: stations
        x: 16
        y: 16
        width: root.width - 32
        height: divider.y - y - 6
    }
    Rectangle {
        id: divider
        objectName: "dataCriteriaDivider"
        width: root.width
        height: 6
        y: Math.round(root.height * 0.5)
        color: "#2a2d31"
        readonly property real minimumY: root.height * 0.25
        readonly property real maximumY: root.height * 0.75
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.SizeVerCursor
            drag.target: divider
            drag.axis: Drag.YAxis
            drag.minimumY: divider.minimumY
            drag.maximumY: divider.maximumY
        }
    }
    KvScrollArea {
        id: scroll
        objectName: "dataCriteriaScrollArea"
        anchors { top: divider.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: searchButton.top; bottomMargin: 8 }
        horizontalBarPolicy: "DISABLED"
        Column {
            // (not "column": the rows' model has a role of that name)
            id: criteriaColumn
            x: 16
            width: root.width - 32
            spacing: 10
            Text {
                text: qsTr("Select time frame")
                color: "#ffffff"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
            SearchDateTimeFilter {
                id: timeFilter
                objectName: "dataTimeFilter"
                width: parent.width
                height: 30
            }
            Text {
                text: qsTr("Search criteria")
                color: "#ffffff"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
            Repeater {
                id: repeater
                model: logic.criteriaModel
                delegate: Item {
                    id: row
                    objectName: "dataCriteriaRow" + index
                    readonly property int rowIndex: index
                    readonly property alias fieldBox: fieldBox
                    readonly property alias tagBox: tags
                    readonly property alias removeButton: remove
                    property bool _loaded: false
                    width: criteriaColumn.width
                    height: Math.max(32, tags.height)

                    function commit() {
                        if (_loaded)
                            logic.updateCriteria(rowIndex, fieldBox.getSelectedField(), tags.getTagList())
                    }
                    function load() {
                        _loaded = false
                        fieldBox.clearFields()
                        fieldBox.appendFields(logic.fields)
                        var info = logic.criteriaInfo(rowIndex)
                        if (info.column !== "")
                            fieldBox.selectField(info.column)
                        tags.setTagList(info.value)
                        _loaded = true
                    }

                    FieldComboBox {
                        id: fieldBox
                        width: 110
                        height: 32
                        host: root.host
                        onSelectedIdsChanged: row.commit()
                    }
                    TagInputBox {
                        id: tags
                        objectName: "dataCriteriaTagBox"
                        anchors.left: fieldBox.right
                        anchors.leftMargin: 6
                        anchors.right: remove.left
                        anchors.rightMargin: 6
                        minBoxWidth: 100
                        onEditFinished: row.commit()
                        onCountChanged: row.commit()
                    }
                    IconTextButton {
                        id: remove
                        objectName: "removeDataCriteriaButton"
                        anchors.right: parent.right
                        width: 28
                        height: 32
                        extraWidth: 0
                        extraHeight: 0
                        enabled: row.rowIndex > 0
                        opacity: enabled ? 1 : 0.4
                        iconSource: "../../../../img/btn_config_remove.svg"
                        tooltip.text: qsTr("Remove highlighted criteria")
                        onClicked: {
                            row._loaded = false
                            logic.removeCriteria(row.rowIndex)
                        }
                    }
                    Connections {
                        target: logic
                        function onFieldsAnswered() { row.load() }
                    }
                    Component.onCompleted: load()
                }
            }
            IconTextButton {
                id: add
                objectName: "addDataCriteriaButton"
                width: 28
                height: 28
                extraWidth: 0
                extraHeight: 0
                iconSource: "../../../../img/btn_global_add.svg"
                tooltip.text: qsTr("Add criteria")
                onClicked: {
                    root.commitRows()
                    logic.addCriteria()
                }
            }
        }
    }
    IconTextButton {
        id: searchButton
        objectName: "dataSearchButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 36
        height: 36
        extraWidth: 0
        extraHeight: 0
        iconSource: "../../../../img/btn_global_smartsearch.svg"
        tooltip.text: qsTr("Search")
        enabled: root.canSearch
        opacity: enabled ? 1 : 0.4
        onClicked: root.search()
    }
}
