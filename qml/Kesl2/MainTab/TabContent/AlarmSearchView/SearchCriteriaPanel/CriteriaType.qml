pragma Singleton
import QtQuick 2.15

// What the tags of an alarm search criterion are matched against.
QtObject {
    readonly property int name: 0
    readonly property int triggerSource: 1
}
