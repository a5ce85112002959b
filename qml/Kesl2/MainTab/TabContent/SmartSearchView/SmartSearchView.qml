import QtQuick 2.15
import "../.."
import "../PlaceholderView"

// Smart search tab (placeholder until the smart search lands).
PlaceholderTabContent {
    objectName: "smartSearchView" + uid
    tabType: MainTabType.smartSearch
    title: "Smart search"
}
