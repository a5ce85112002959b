pragma Singleton
import QtQuick 2.15

// The event search tab's flavours.
QtObject {
    readonly property int general: 0
    readonly property int smartVca: 1
    readonly property int trendMicro: 2
}
