import QtQuick 2.15
import "../.."
import ".."
import "../../../Common/EMap"
import "."

// The e-map tab: the map browser while no map is open (with a tip while there are no maps), the
// map panel once one is chosen, from the browser, a saved tab or an alarm.
//
//   view.setMap("/Campus/Parking")
//   view.setMapAndPlay(["C_1", "C_2"], "/Campus/Parking")
MainTabContent {
    id: root
    objectName: "emapView" + uid
    tabType: MainTabType.emap

    readonly property alias grid: grid
    readonly property alias panelLoader: panelLoader
    readonly property Item panel: panelLoader.item
    readonly property bool mapOpen: panelLoader.active

    function setMap(mapId) {
        _load()
        panelLoader.item.openMap(mapId)
    }
    function setMapAndPlay(nodeIds, mapId) {
        _load()
        panelLoader.item.openMapAndPlay(nodeIds, mapId)
    }
    // A picture of the tab, taken only while the online map shows (its page is drawn by the web
    // engine, which the map's own picture does not hold).
    function grabContentImage(path) {
        var p = panelLoader.item
        if (!p || p.mapSubType !== EMapSubType.googlemap || !path)
            return false
        return root.grabToImage(function (result) { result.saveToFile(path) })
    }
    function closeMap() { panelLoader.active = false }

    function _load() { panelLoader.active = true }

    Component.onCompleted: EMapPluginInterface.requestMapTopology()

    Rectangle {
        anchors.fill: parent
        color: "#141517"
    }

    EMapGridView {
        id: grid
        objectName: "emapGridView"
        anchors.fill: parent
        anchors.topMargin: 16
        visible: !panelLoader.active
        onMapClicked: {
            root._load()
            panelLoader.item.updateMapSelector(mapId, mapName)
            panelLoader.item.changeMap(mapId, subType === EMapSubType.googlemap ? subType : EMapSubType.normal)
        }
    }

    EmptyTip {
        anchors.fill: parent
        visible: !panelLoader.active && grid.isModelEmpty
    }

    Loader {
        id: panelLoader
        objectName: "emapPanelLoader"
        anchors.fill: parent
        active: false
        sourceComponent: EMapPanel {
            isEMapTab: true
            hostWindow: root.hostWindow
            onCloseEMap: root.closeMap()
            onOpenAudioControlPanel: root.openAudioControlPanel(nodeId)
        }
    }
}
