pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int falling: 0
    readonly property int rising: 1
}
