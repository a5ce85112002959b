import QtQuick 2.15

// Whether the program starts with the system, as the auto-start plug-in keeps it.
QtObject {
    function _plugin() { return typeof AutoStartupPlugin !== "undefined" ? AutoStartupPlugin : null }
    function isSet() { var p = _plugin(); return !!p && !!p.isSet }
    function set(on) {
        var p = _plugin()
        if (!p)
            return false
        return on ? p.add() : p.remove()
    }
}
