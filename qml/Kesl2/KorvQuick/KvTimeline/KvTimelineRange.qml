pragma Singleton
import QtQuick 2.15

// The timeline's zoom levels (the value is the level's index) and their slice lengths: six slices
// fill the visible width, so _12min shows twelve minutes in slices of two.
QtObject {
    readonly property int _1min: 0
    readonly property int _12min: 1
    readonly property int _1hr: 2
    readonly property int _3hr: 3
    readonly property int _6hr: 4
    readonly property int _12hr: 5
    readonly property int _1day: 6
    readonly property int _3day: 7

    readonly property int _10s_sec: 10
    readonly property int _2m_sec: 120
    readonly property int _10m_sec: 600
    readonly property int _30m_sec: 1800
    readonly property int _1h_sec: 3600
    readonly property int _2h_sec: 7200
    readonly property int _4h_sec: 14400
    readonly property int _6h_sec: 21600
    readonly property int _12h_sec: 43200

    readonly property var tmSliceSecList: [_10s_sec, _2m_sec, _10m_sec, _30m_sec, _1h_sec, _2h_sec, _4h_sec, _12h_sec]
}
