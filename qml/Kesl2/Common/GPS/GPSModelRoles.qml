pragma Singleton
import QtQuick 2.15

// Roles of the GPS manager's receiver model.
QtObject {
    readonly property int idRole: 257
    readonly property int nameRole: 258
    readonly property int hostRole: 259
    readonly property int portRole: 260
    readonly property int relayPathRole: 261
    readonly property int relatedMapRole: 262
    readonly property int useRelatedMapRole: 263
    readonly property int iconSharpRole: 264
    readonly property int iconColorRole: 265
    // the receiver comes from a locally mounted recording database
    readonly property int isMountRole: 266
}
