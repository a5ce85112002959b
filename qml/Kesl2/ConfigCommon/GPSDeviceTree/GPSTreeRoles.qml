pragma Singleton
import QtQuick 2.15

// The roles of the GPS tree's model.
QtObject {
    readonly property int idRole: 257
    readonly property int dataRole: 258
}
