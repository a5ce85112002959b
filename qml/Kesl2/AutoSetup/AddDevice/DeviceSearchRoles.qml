pragma Singleton
import QtQuick 2.15

// The role numbers of the device search's generic device model.
QtObject {
    readonly property int idRole: 257
    readonly property int nameRole: 258
    readonly property int modelRole: 261
    readonly property int macRole: 262
    readonly property int ipRole: 263
    readonly property int portRole: 264
    readonly property int typeRole: 265
    readonly property int statusRole: 266
    readonly property int userRole: 267
    readonly property int passRole: 268
    readonly property int brandNameRole: 270
    readonly property int hostNameRole: 271
    readonly property int brandRole: 272
}
