import QtQuick 2.15
import "../.."
import "../PlaceholderView"

// E-map tab (placeholder until the e-map lands).
PlaceholderTabContent {
    objectName: "emapView" + uid
    tabType: MainTabType.emap
    title: "E-map"
}
