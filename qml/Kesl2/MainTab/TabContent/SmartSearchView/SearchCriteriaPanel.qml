import QtQuick 2.15
import "../../../Common"
import "../../../Common/SlidePanel"
import "../../../Common/InputBox"
import "../../../Common/Label"
import "../../../Common/Button"
import "../../../Common/Topology/LogicalTree"
import "../../../KorvQuick/KvScrollArea"
import "../../../js/StdModelUtility.js" as StdModelUtility
import "../../../js/Common.js" as Common
import "."

// The left panel of the smart search: the camera tree with its filter, the criteria of the engine
// the camera runs (smart search I only, or both behind the engine switch) and the search button,
// which stops a running search. Tree, filter and criteria wait while a search runs.
SlidePanel {
    id: root

    property string smartSearchKey: ""
    property bool isSearching: false
    property bool isSupportSmartSearchII: false
    readonly property bool usingSmartSearchII: isSupportSmartSearchII && core.usingII
    readonly property bool humanDetection: isSupportSmartSearchII && criteria.item !== null && criteria.item.humanDetection === true
    property string selectedNodeId: ""
    property var topologyMgtPlugin: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    property var mdLogicalTree: topologyMgtPlugin ? topologyMgtPlugin.getLogicalTreeModel() : null
    property var mdlogicalTreeFilter: topologyMgtPlugin && mdLogicalTree ? topologyMgtPlugin.getLogicalTreeSortFilterModel(mdLogicalTree) : null
    readonly property alias cameraTree: tree
    readonly property alias criteriaForm: criteria.item

    signal startSearching(string nodeId, var startTimestamp, var endTimestamp, int sensitivity, int exclusionSeconds,
                          int intervalSeconds, int minActivityDuration, int activityMergeInterval)
    signal finishSearching()
    signal cameraSelected(var index)

    position: SlidePosition.panelLeft
    width: 300

    function select(nodeId) { return tree.expandAndSelectNode(nodeId) }
    function selectFirstNode() {
        var idx = StdModelUtility.findIndex(tree.model, undefined, LogicalTreeRoles.typeRole, LogicalTreeTypes.camera)
        if (idx !== undefined && idx.valid)
            tree.expandAndSelect(idx)
    }
    function changeToSelectedNodeId(index) {
        if (tree.model && index && index.valid)
            selectedNodeId = String(tree.model.data(index, LogicalTreeRoles.cameraNodeIDRole))
    }
    function setUsingSmartSearchII(isUsing) { core.usingII = isUsing === true }
    // The form's engine switch goes back to the engine in use.
    function rollbackSmartSearchMode() {
        if (criteria.item && typeof criteria.item.setSwitcherStateTo === "function")
            criteria.item.setSwitcherStateTo(core.usingII)
    }

    QtObject {
        id: core
        property bool usingII: true

        function search() {
            var form = criteria.item
            if (!form)
                return
            if (root.isSupportSmartSearchII)
                root.setUsingSmartSearchII(form.usingSmartSearchII)
            if (root.isSearching) {
                root.finishSearching()
                return
            }
            var cache = CacheHelperMap.get(root.smartSearchKey)
            if (cache)
                cache.removeCachePath()
            root.startSearching(root.selectedNodeId, form.getStartTimestamp(), form.getEndTimestamp(), form.getSensitivity(),
                                form.getExclusionSeconds(), form.getIntervalSeconds(), form.getMinActivityDuration(),
                                form.getActivityMergeInterval())
        }
    }

    Label {
        id: title
        objectName: "selectDevicesTitle"
        x: 16
        y: 8
        width: root.width - 32
        text: qsTr("Select devices")
        color: "#ffffff"
        font.pixelSize: 16
    }
    FilterInputBox {
        id: filterBox
        objectName: "deviceFilterBox"
        x: 16
        anchors.top: title.bottom
        anchors.topMargin: 6
        width: root.width - 32
        height: 30
        hintText: qsTr("Search devices")
        enabled: !root.isSearching
        onTextChanged: {
            tree.filterText = text
            tree.collapseRootItem()
            if (root.mdlogicalTreeFilter && typeof root.mdlogicalTreeFilter.filter === "function")
                root.mdlogicalTreeFilter.filter(text)
            tree.expandRootItem()
        }
    }
    SelectCameraPanel {
        id: tree
        objectName: "selectCameraPanel"
        anchors { top: filterBox.bottom; topMargin: 8; left: parent.left; right: parent.right }
        height: Math.max(100, handle.y - y)
        model: root.mdlogicalTreeFilter
        topologyMgtPlugin: root.topologyMgtPlugin
        enabled: !root.isSearching
        selectedCamera: root.selectedNodeId
        onItemSelected: root.cameraSelected(index)
        Component.onCompleted: expandRootItem()
    }
    // The boundary between the tree and the criteria, dragged up and down.
    Rectangle {
        id: handle
        objectName: "criteriaDragHandle"
        width: root.width
        height: 6
        y: Math.round(root.height * 0.4)
        color: "#2a2d31"
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.SizeVerCursor
            drag.target: handle
            drag.axis: Drag.YAxis
            drag.minimumY: tree.y + 100
            drag.maximumY: root.height * 0.75
        }
    }
    KvScrollArea {
        id: scroll
        objectName: "criteriaScrollArea"
        // above the smart-search-I hint while it shows, which would otherwise cover the last field
        anchors { top: handle.bottom; topMargin: 8; left: parent.left; right: parent.right
                  bottom: onlyI.visible ? onlyI.top : searchButton.top; bottomMargin: 8 }
        horizontalBarPolicy: "DISABLED"
        enabled: !root.isSearching
        Loader {
            id: criteria
            objectName: "criteriaLoader"
            x: 16
            width: root.width - 32
            sourceComponent: root.isSupportSmartSearchII ? bothEngines : smartSearchIOnly
        }
    }
    Component {
        id: bothEngines
        SearchCriteria { objectName: "searchCriteria"; nodeId: root.selectedNodeId }
    }
    Component {
        id: smartSearchIOnly
        Criteria {
            objectName: "criteria"
            nodeId: root.selectedNodeId
            readonly property bool usingSmartSearchII: false
        }
    }
    Label {
        id: onlyI
        objectName: "smartSearchIOnlyHint"
        x: 16
        anchors { bottom: searchButton.top; bottomMargin: 4 }
        width: root.width - 32
        visible: !root.isSupportSmartSearchII
        text: qsTr("This camera only supports Smart search I.")
        color: "#f0c20d"
        font.pixelSize: 12
    }
    IconTextButton {
        id: searchButton
        objectName: "searchButton"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
        height: 36
        enabled: criteria.item !== null && !criteria.item.hasError
        iconSource: root.isSearching ? "../../../img/btn_global_stop.svg" : "../../../img/icon_global_search_white.svg"
        tooltip.text: qsTr("Search")
        onClicked: core.search()
    }
}
