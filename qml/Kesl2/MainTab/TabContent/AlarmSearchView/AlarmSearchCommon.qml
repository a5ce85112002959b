pragma Singleton
import QtQuick 2.15

// The words shared by the alarm list tab's parts: its two states, its two ways of listing alarms and
// the most results a search brings.
QtObject {
    readonly property int maxSearchCount: 5000
    readonly property string stateSearch: "search"
    readonly property string stateLive: "live"
    readonly property int listMode: 0
    readonly property int thumbnailMode: 1
}
