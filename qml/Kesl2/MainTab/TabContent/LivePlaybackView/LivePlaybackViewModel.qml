import QtQuick 2.15
import "."

// The tab's own state that outlives its panels: how cameras play by default.
QtObject {
    property int defaultPlayMode: DefaultPlayMode.live

    function setDefaultPlaybackMode() { defaultPlayMode = DefaultPlayMode.playback }
}
