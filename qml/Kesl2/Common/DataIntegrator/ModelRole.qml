pragma Singleton
import QtQuick 2.15

// The roles of the data-integration plug-in's data-source model.
QtObject {
    readonly property int id: 257
    readonly property int name: 258
    readonly property int port: 259
    readonly property int cameraID: 260
    readonly property int selected: 261
    readonly property int useDefaultPort: 262
}
