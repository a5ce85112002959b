import QtQuick 2.15
import "../.."
import "../PlaceholderView"

// Alarm search tab (placeholder until the alarm search lands).
PlaceholderTabContent {
    objectName: "alarmSearchView" + uid
    tabType: MainTabType.alarmSearch
    title: "Alarm search"
}
