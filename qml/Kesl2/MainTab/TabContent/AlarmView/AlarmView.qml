import QtQuick 2.15
import "../.."
import "../PlaceholderView"

// Alarm tab (placeholder until the alarm view lands).
PlaceholderTabContent {
    objectName: "alarmView" + uid
    tabType: MainTabType.alarm
    title: "Alarm"
}
