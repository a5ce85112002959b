import QtQuick 2.15
import "../.."
import "../PlaceholderView"

// Dashboard tab (placeholder until the dashboard lands).
PlaceholderTabContent {
    objectName: "dashboardView" + uid
    tabType: MainTabType.dashboard
    title: "Dashboard"
}
