pragma Singleton
import QtQuick 2.15

// The kinds of weekly schedule; also the states of the drawing surface.
QtObject {
    readonly property string recording: "RecordingSchedule"
    readonly property string alarm: "AlarmSchedule"
    readonly property string backup: "BackupSchedule"
}
