pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property string auto: "AUTO"
    readonly property string enabled: "ENABLED"
    readonly property string disabled: "DISABLED"
}
