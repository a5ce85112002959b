import QtQuick 2.15
import "../../../../Common"
import "../../../../Common/UserPermission"

// What the user may do with tours: start them (camera tour operation), add, edit and delete them
// (camera tour settings, never on a redundant server).
QtObject {
    property var serverInfoPlugin: typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null
    property var userPermission: UserPermission
    readonly property bool redundantServer: !!serverInfoPlugin && serverInfoPlugin.serverVersion === ServerVersion.redundant
    readonly property bool mayPlay: !!userPermission && userPermission.hasCameraTourOperation
    readonly property bool maySetUp: !!userPermission && userPermission.hasCameraTourSettings
    readonly property bool mayEdit: maySetUp && !redundantServer
}
