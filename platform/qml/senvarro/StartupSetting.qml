pragma Singleton
import QtQuick 2.15

// The bundle's start-up tabs per server host: { enabled, rules: [{ idRole, typeRole, operationRole }] }
// with the type and operation as the bundle stores them (text). Unknown hosts have none; tests
// set the table.
QtObject {
    property var table: ({
        "10.1.2.3": { enabled: true, rules: [{ idRole: "V_1", typeRole: "0", operationRole: "0" },
                                             { idRole: "M_1", typeRole: "3", operationRole: "0" }] },
        "10.1.2.4": { enabled: false, rules: [{ idRole: "M_1", typeRole: "3", operationRole: "0" }] }
    })
    function getSetting(host) {
        var s = table[host]
        return s ? s : null
    }
}
