import QtQuick 2.15
import "../../../../Common/Table/ResultTableViewer"
import "."

// The smart analytics event search: analytics events over the devices that run analytics.
EventFlavourViewModel {
    eventTypes: SmartVcaEventType.list
    reportName: "Smart VCA event"
    resultTableType: ResultTableType.smartVcaEventSearch
    deviceModelGetter: "getSmartVCADeviceModel"
    chartViewGetter: "smartVcaEventSearchChartVisibility"
    chartViewSetter: "setSmartVcaEventSearchChartVisibility"
}
