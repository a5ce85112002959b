pragma Singleton
import QtQuick 2.15

// The security events the camera agents report: the plug-in's number, its label and the colour of
// its trend line (the quarantine's is the preferences' important-hint colour).
QtObject {
    readonly property int bruteForceAttack: 0
    readonly property int cyberAttack: 1
    readonly property int quarantineEvent: 2
    readonly property var list: [
        { id: bruteForceAttack, name: qsTr("Brute force attack") },
        { id: cyberAttack, name: qsTr("Cyber attack") },
        { id: quarantineEvent, name: qsTr("Quarantine event") }
    ]
    function labelOf(id) {
        for (var i = 0; i < list.length; ++i)
            if (String(list[i].id) === String(id))
                return list[i].name
        return ""
    }
}
