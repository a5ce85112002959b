pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int success: 0
    readonly property int connStatusOthers: 3
}
