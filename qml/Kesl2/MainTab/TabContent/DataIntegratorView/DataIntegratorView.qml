import QtQuick 2.15
import "../.."
import "../PlaceholderView"

// Data integration tab (placeholder until it lands).
PlaceholderTabContent {
    objectName: "dataIntegratorView" + uid
    tabType: MainTabType.dataIntegrator
    title: "Data integration"
}
