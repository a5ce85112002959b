pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int idRole: 257
    readonly property int nameRole: 258
    readonly property int valueRole: 259
    readonly property int typeRole: 260
    readonly property int parentNodeIdRole: 261
    readonly property int baseIndexRole: 262
    readonly property int diNumRole: 263
    readonly property int doNumRole: 264
    readonly property int diNameListRole: 265
    readonly property int doNameListRole: 266
    readonly property int ipRole: 267
    readonly property int relayPathRole: 268
}
