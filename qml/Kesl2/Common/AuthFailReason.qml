pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int invalidUserOrPass: 0
    readonly property int timeout: 2
    readonly property int others: 5
}
