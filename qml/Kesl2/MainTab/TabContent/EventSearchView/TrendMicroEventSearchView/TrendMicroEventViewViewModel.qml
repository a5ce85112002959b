import QtQuick 2.15
import "../../../../Common/Table/ResultTableViewer"
import "../SmartVcaSearchView" as Shared
import ".."
import "."

// The security event search: the event search's criteria, search, pages, views and export over the
// devices whose agents report security events, with the criteria sent as they stand (every one, as
// { type, tagList }: a criterion whose type box was never touched has the type 0), the events of
// the whole result as { time, type } for the trend chart, and the maker's page about the events.
//   TrendMicroEventViewViewModel { id: vm }   vm.queryEvent(); vm.openMoreInfo(Qt)
Shared.EventFlavourViewModel {
    id: vm

    // The maker's pages about the threats its agents report: the button and the report both name it.
    readonly property string moreInfoUrl: "https://www.trendmicro.com/vinfo/us/threat-encyclopedia/"
    // [{ time: Date, type: the event type's label }] of every row of the last search's result
    property var eventList: []
    // the event types and time frame the last search asked for
    property var searchedTypeIds: []

    eventTypes: TrendMicroEventType.list
    reportName: "Trend Micro IoT event"
    resultTableType: ResultTableType.trendMicroEventSearch
    deviceModelGetter: "getTrendMicroDeviceModel"
    chartViewGetter: "trendMicroEventSearchChartVisibility"
    chartViewSetter: "setTrendMicroEventSearchChartVisibility"
    queryMethod: "queryTrendMicroEvent"
    typeIdOf: function (id) { return Number(id) }
    criteriaTypes: CriteriaType.list
    criteriaTypeShown: CriteriaType.all
    newRuleType: 0
    criteriaTypeBoxWidth: 130
    tagHint: qsTr("Maximum 3 criteria")
    makeRules: function (criteria) {
        return criteria.map(function (c) {
            return { type: c.type === undefined || c.type === null ? 0 : c.type, tagList: c.tags.slice() }
        })
    }
    exportRoles: [ResultModelRole.stationName, ResultModelRole.deviceName, ResultModelRole.eventType,
                  ResultModelRole.time, ResultModelRole.messageType, ResultModelRole.seqNum, ResultModelRole.ruleId,
                  ResultModelRole.peerIPAddress, ResultModelRole.deviceIPAddress, ResultModelRole.originatorIPAddress,
                  ResultModelRole.direction, ResultModelRole.deviceRole, ResultModelRole.domainPeerAndPortPath,
                  ResultModelRole.peerIPAndServerPort]
    exportExtra: ["More Information", moreInfoUrl]

    // An event type's label for the record's text: the type's number or its label (anything else as it
    // stands).
    function typeText(value) {
        var label = TrendMicroEventType.labelOf(value)
        return label !== "" ? label : String(value === undefined || value === null ? "" : value)
    }
    // A record's time text ("yyyy-MM-dd hh:mm:ss", "/" or "T" also taken) as a local date; null when
    // it is none.
    function parseTime(text) {
        var m = /^\s*(\d{4})[-\/](\d{1,2})[-\/](\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?/.exec(String(text))
        if (!m)
            return null
        var d = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), Number(m[4] || 0), Number(m[5] || 0),
                         Number(m[6] || 0))
        return isNaN(d.getTime()) ? null : d
    }
    function rebuildEventList() {
        var src = eventModel ? eventModel.sourceModel : null
        var out = []
        var n = sourceRowCount()
        for (var r = 0; r < n; ++r) {
            var index = src.index(r, 0)
            var time = parseTime(src.data(index, ResultModelRole.time))
            if (time !== null)
                out.push({ time: time, type: typeText(src.data(index, ResultModelRole.eventType)) })
        }
        eventList = out
    }
    function openMoreInfo(webLauncher) { (webLauncher || Qt).openUrlExternally(moreInfoUrl) }

    onStateChanged: {
        if (state === "searching")
            searchedTypeIds = eventTypeIdList.slice()
        else if (state === "done")
            rebuildEventList()
    }
}
