pragma Singleton
import QtQuick 2.15

// Role numbers of the e-map plug-in's tree models (equal to the plug-in's own).
QtObject {
    readonly property int levelRole: 257
    readonly property int nameRole: 258
    readonly property int mapTypeRole: 259
    readonly property int mapSubTypeRole: 260
    readonly property int mapIDRole: 261
    readonly property int persistentRole: 262
}
