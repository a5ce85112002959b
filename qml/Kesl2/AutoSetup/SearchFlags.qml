pragma Singleton
import QtQuick 2.15

// Bit flags of a device search.
QtObject {
    readonly property int unmanagedOnly: 1
    readonly property int checkAuthStatus: 2
    readonly property int onvifCombined: 4
}
