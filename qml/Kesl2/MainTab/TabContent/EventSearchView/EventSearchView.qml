import QtQuick 2.15
import "../.."
import "../PlaceholderView"

// Event search tab (placeholder until the event search lands).
PlaceholderTabContent {
    objectName: "eventSearchView" + uid
    tabType: MainTabType.eventSearch
    title: "Event search"
}
