import QtQuick 2.15
import "../UserPermission"

// Whether a cell's sound is off: only the selected, shown cell with audio on plays sound, and
// only for a user allowed two-way audio (the standalone player has no users).
QtObject {
    property bool cellSelected: false
    property bool enableAudio: true
    property bool tileVisible: true
    property var host: typeof framework !== "undefined" ? framework : null

    readonly property bool standalone: !!(host && host.isStandalone)
    readonly property bool mute: !cellSelected || !tileVisible || !enableAudio
                                 || (!standalone && !UserPermission.hasTwoWayAudioOperation)
}
