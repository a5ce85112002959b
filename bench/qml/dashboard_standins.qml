import QtQuick 2.15

// The outside objects the dashboard reads, for its benchmark: the topology plug-in (the fixture's
// standard topology and a station filter over it), the system monitor (one resource model, no
// errors), the main panel's shared models and the host's address. The program publishes each one
// as a context property before the dashboard document is made.
QtObject {
    property QtObject topology: QtObject {
        property var std: null
        signal stationRemoved(var stationNodeId)
        signal stationConnectionStatusChanged(var stationNodeId, var connected)
        signal deviceRemoved()
        signal failoverStatusChanged(var status, var activeServerId, var redundantServerId)
        function getFilteredStandardTopologyModel(owner) { return benchFixture.idFilterModel(owner, std) }
        function getStandardTopologyModel() { return std }
    }
    property QtObject monitor: QtObject {
        property var stationErrorList: []
        property string focusStationResource: ""
        property var resources: null
        signal isSupportSystemMonitor(var stationId, var isSupport)
        signal systemResourceChanged(var cpu, var memory, var networkList)
        signal clientResourceChanged(var cpu, var memory)
        function getSystemErrorSortFilterModel(owner) { return null }
        function getSystemResourceModel() { return resources }
        function checkSupportSystemMonitor(id) { return true }
    }
    property QtObject panel: QtObject {
        property var mdStdTopologyModel: null
        property var mdFailoverTopologyModel: null
    }
    property QtObject host: QtObject { property string host: "127.0.0.1" }
}
