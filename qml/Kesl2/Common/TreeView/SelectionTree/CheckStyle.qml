pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int single: 1
    readonly property int relation: 2
}
