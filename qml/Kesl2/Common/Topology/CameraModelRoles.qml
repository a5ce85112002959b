pragma Singleton
import QtQuick 2.15

ItemModelRoles {
    readonly property int diNumRole: 263
    readonly property int doNumRole: 264
    readonly property int diNameListRole: 265
    readonly property int doNameListRole: 266
    readonly property int ipRole: 267
    readonly property int relayPathRole: 268
}
