pragma Singleton
import QtQuick 2.15

// The bundle's start-up tabs per server host: { enabled, rules: [{ idRole, typeRole, operationRole }] }
// with the type and operation as the bundle stores them (text). The bundle is not installed: the
// stand-in knows no server, and a test that needs one sets the table.
QtObject {
    property var table: ({})
    function getSetting(host) {
        var s = table[host]
        return s ? s : null
    }
}
