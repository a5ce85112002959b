pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int bundle: 1
    readonly property int professional: 2
    readonly property int nvr: 3
    readonly property int cms: 4
    readonly property int nvr_kesl_inside: 5
    readonly property int redundant: 6
}
