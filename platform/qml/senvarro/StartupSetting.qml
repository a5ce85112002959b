pragma Singleton
import QtQuick 2.15

// The bundle's start-up settings per host; unknown hosts get the defaults.
QtObject {
    readonly property var table: ({
        "127.0.0.1": { startupTab: "live", fullScreen: false },
        "10.1.2.3": { startupTab: "emap", fullScreen: true }
    })
    function getSetting(host) {
        var s = table[host]
        return s ? s : { startupTab: "live", fullScreen: false }
    }
}
