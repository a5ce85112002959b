import QtQuick 2.15
import "../../../../Common/Table/ResultTableViewer"
import "../SmartVcaSearchView"
import "."

// The general device event search: device events over the devices of the general device tree.
EventFlavourViewModel {
    eventTypes: GeneralEventType.list
    reportName: "General event"
    resultTableType: ResultTableType.eventSearch
    deviceModelGetter: "getGeneralDeviceModel"
    chartViewGetter: "generalEventSearchChartVisibility"
    chartViewSetter: "setGeneralEventSearchChartVisibility"
}
