pragma Singleton
import QtQuick 2.15

// The role numbers of the alarm-search plug-in's alarm lists.
QtObject {
    readonly property int name: 257
    readonly property int station: 258
    readonly property int eventType: 259
    readonly property int source: 260
    readonly property int time: 261
    readonly property int status: 262
    readonly property int sounding: 263
    readonly property int alarmID: 264
    readonly property int recordToCamera: 265
    readonly property int alarmRawXML: 266
    readonly property int timecardId: 267
}
