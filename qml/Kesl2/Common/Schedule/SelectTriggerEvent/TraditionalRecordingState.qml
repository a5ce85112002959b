pragma Singleton
import QtQuick 2.15

// The input states that record under traditional digital-input recording.
QtObject {
    readonly property string trigger: "recordingStateTrigger"
    readonly property string normal: "recordingStateNormal"
}
