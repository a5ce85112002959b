pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int idRole: 257
    readonly property int dataRole: 258
}
