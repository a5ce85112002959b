pragma Singleton
import QtQuick 2.15

// Where a found device's authorisation stands (its statusRole).
QtObject {
    readonly property int authorizing: 0
    readonly property int authSuccess: 1
    readonly property int authFail: 2
    readonly property int disconnected: 3
    readonly property int unknowError: 4
    // offline, but its credentials were already accepted
    readonly property int offlineAuthed: 5
    readonly property int noAuthorize: 6
}
