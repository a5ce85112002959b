import QtQuick 2.15
import "../.."
import "../PlaceholderView"

// Log search tab (placeholder until the log search lands).
PlaceholderTabContent {
    objectName: "logSearchView" + uid
    tabType: MainTabType.logSearch
    title: "Log search"
}
