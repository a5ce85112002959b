pragma Singleton
import QtQuick 2.15

// Where a recording path lives: on the server itself, or on a network share logged on to with a
// local account of the share's host or with a domain account.
QtObject {
    readonly property int local: 0
    readonly property int netHost: 1
    readonly property int netDomain: 2
}
