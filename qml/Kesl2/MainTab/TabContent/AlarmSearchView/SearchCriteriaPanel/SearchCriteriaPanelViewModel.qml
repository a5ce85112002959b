import QtQuick 2.15

// The criteria panel's search: with valid criteria and a station chosen, the tab's view model is
// asked to search exactly these values (the tab closes its detail panel first).
//   SearchCriteriaPanelViewModel { alarmViewModel: vm; criteria: crit; stations: picker }
QtObject {
    id: pvm

    property var alarmViewModel: null
    property var criteria: null
    property var stations: null
    readonly property bool isCriteriaValid: !!criteria && criteria.isCriteriaValid
    readonly property bool canSearch: isCriteriaValid && !!stations && stations.currentSelectedIDs.length > 0

    function search() {
        if (!alarmViewModel || !canSearch)
            return false
        var range = criteria.getTimeRange()
        alarmViewModel.startSearching(criteria.triggerTypeIDFilters.slice(), criteria.statusTypeIDFilters.slice(),
                                      range[0], range[1],
                                      stations.currentSelectedIDs.slice(), criteria.getRules())
        return true
    }
}
