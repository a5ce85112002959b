import QtQuick 2.15
import "../.."
import "../PlaceholderView"

// Live and playback tab (placeholder until the video views land); the type is live or playback as the toolbar sets it.
PlaceholderTabContent {
    objectName: "livePlaybackView" + uid
    tabType: MainTabType.live
    title: "Live and playback"
}
