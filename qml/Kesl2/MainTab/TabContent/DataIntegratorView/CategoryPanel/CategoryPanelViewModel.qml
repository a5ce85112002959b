import QtQuick 2.15
import "../../../../js/QryCtrl.js" as QryCtrl
import "../../../../js/TreeViewCtrl.js" as TreeViewCtrl
import ".."

// Asks the plug-in for the data sources of the tab's stations and hands a successful answer for the
// tab to the box.
QtObject {
    id: vm

    property var plugin: DataIntegratorCommon.plugin
    property var comboBox: null
    property var owner: null
    property string uid: ""

    // the connected stations of the failover topology
    function stationList() {
        var model = typeof TopologyMgtPlugin !== "undefined" && TopologyMgtPlugin
                ? TopologyMgtPlugin.getFailoverTopologyModelWithoutRedundantServer(owner) : null
        return QryCtrl.getStationList(model, TreeViewCtrl)
    }
    function init(id) {
        uid = String(id)
        if (plugin)
            plugin.getAllCategorys(uid, stationList())
    }
    function categoriesAnswered(id, success, categorys) {
        if (String(id) !== uid || !success || !comboBox)
            return
        comboBox.appendCategorys(categorys || [])
    }

    property var _answers: Connections {
        target: vm.plugin
        ignoreUnknownSignals: true
        function onGetAllCategorysResp(id, success, categorys) { vm.categoriesAnswered(id, success, categorys) }
    }
}
