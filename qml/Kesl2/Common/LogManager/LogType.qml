pragma Singleton
import QtQuick 2.15
import "."

// The kinds of server logs, each in its group (LogCategory). `logTypeList` is in the order the
// log search offers them; getTypeList(category) gives the entries of a group (all of them for
// LogCategory.all), after an "All" entry:
//   LogType.getTypeList(LogCategory.event)
//     // [{category: 7, id: 0, name: "All"}, {category: 2, id: 13, name: "Camera event"}, ...]
QtObject {
    readonly property int all: 0
    readonly property int loginout: 1
    readonly property int user: 2
    readonly property int site: 3
    readonly property int cameraManagement: 4
    readonly property int iodevice: 5
    readonly property int recording: 6
    readonly property int network: 7
    readonly property int alarmManagement: 8
    readonly property int ptz: 9
    readonly property int backup: 10
    readonly property int systemManagement: 12
    readonly property int cameraEvent: 13
    readonly property int systemEvent: 14
    readonly property int alarmEvent: 15
    readonly property int systemStatus: 16
    readonly property int view: 17
    readonly property int live: 18
    readonly property int dataBrennix: 19
    readonly property int telvaro: 20
    readonly property int matrix: 21
    readonly property int pptz: 22
    readonly property int emap: 23

    readonly property var logTypeList: [
        { category: LogCategory.operation, id: loginout, name: QT_TRANSLATE_NOOP("VariableTrans", "Login/out") },
        { category: LogCategory.operation, id: user, name: QT_TRANSLATE_NOOP("VariableTrans", "User") },
        { category: LogCategory.operation, id: site, name: QT_TRANSLATE_NOOP("VariableTrans", "Site") },
        { category: LogCategory.operation, id: cameraManagement, name: QT_TRANSLATE_NOOP("VariableTrans", "Camera management") },
        { category: LogCategory.operation, id: iodevice, name: QT_TRANSLATE_NOOP("VariableTrans", "I/O device") },
        { category: LogCategory.operation, id: recording, name: QT_TRANSLATE_NOOP("VariableTrans", "Recording") },
        { category: LogCategory.operation, id: network, name: QT_TRANSLATE_NOOP("VariableTrans", "Network") },
        { category: LogCategory.operation, id: alarmManagement, name: QT_TRANSLATE_NOOP("VariableTrans", "Alarm management") },
        { category: LogCategory.operation, id: ptz, name: QT_TRANSLATE_NOOP("VariableTrans", "PTZ") },
        { category: LogCategory.operation, id: backup, name: QT_TRANSLATE_NOOP("VariableTrans", "Backup") },
        { category: LogCategory.operation, id: systemManagement, name: QT_TRANSLATE_NOOP("VariableTrans", "System management") },
        { category: LogCategory.operation, id: view, name: QT_TRANSLATE_NOOP("VariableTrans", "View") },
        { category: LogCategory.operation, id: live, name: QT_TRANSLATE_NOOP("VariableTrans", "Live") },
        { category: LogCategory.operation, id: dataBrennix, name: QT_TRANSLATE_NOOP("VariableTrans", "Data brennix") },
        { category: LogCategory.operation, id: telvaro, name: QT_TRANSLATE_NOOP("VariableTrans", "Telvaro") },
        { category: LogCategory.operation, id: matrix, name: QT_TRANSLATE_NOOP("VariableTrans", "Matrix") },
        { category: LogCategory.operation, id: pptz, name: QT_TRANSLATE_NOOP("VariableTrans", "PPTZ") },
        { category: LogCategory.operation, id: emap, name: QT_TRANSLATE_NOOP("VariableTrans", "E-Map") },
        { category: LogCategory.event, id: cameraEvent, name: QT_TRANSLATE_NOOP("VariableTrans", "Camera event") },
        { category: LogCategory.event, id: systemEvent, name: QT_TRANSLATE_NOOP("VariableTrans", "System event") },
        { category: LogCategory.event, id: alarmEvent, name: QT_TRANSLATE_NOOP("VariableTrans", "Alarm event") },
        { category: LogCategory.system, id: systemStatus, name: QT_TRANSLATE_NOOP("VariableTrans", "System status") }
    ]

    function getTypeList(category) {
        var out = [{ category: LogCategory.all, id: all, name: QT_TRANSLATE_NOOP("VariableTrans", "All") }]
        logTypeList.forEach(function (t) {
            if (category === LogCategory.all || t.category === category)
                out.push({ category: t.category, id: t.id, name: t.name })
        })
        return out
    }
}
