pragma Singleton
import QtQuick 2.15

ItemModelRoles {
    readonly property int moduleNameRole: 263
    readonly property int brandIDRole: 264
    readonly property int hostRole: 265
    readonly property int portRole: 266
    readonly property int userRole: 267
    readonly property int passwordRole: 268
    readonly property int diNumRole: 269
    readonly property int doNumRole: 270
    readonly property int diNameListRole: 271
    readonly property int doNameListRole: 272
    readonly property int relayPathRole: 273
}
