pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int removeMedia: 0
    readonly property int removeEntry: 1
}
