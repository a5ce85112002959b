pragma Singleton
import QtQuick 2.15

// Role numbers of the e-map plug-in's tree that the side panel reads.
QtObject {
    readonly property int mapNameRole: 258
    readonly property int subTypeRole: 260
    readonly property int mapIDRole: 261
}
