pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int undefinedReason: 0
    readonly property int userDeleted: 1
    readonly property int permissionChanged: 2
    readonly property int pwdChanged: 3
}
