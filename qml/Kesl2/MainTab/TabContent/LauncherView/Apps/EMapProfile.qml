import QtQuick 2.15
import ".."
import "../../.."
import "../../../../Common/UserPermission"
import "../../../../Setting"

// The launcher's "E-Map view" application.
QtObject {
    readonly property int category: LauncherType.category.search
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Search")
    readonly property int type: LauncherType.search.emap
    readonly property string name: QT_TRANSLATE_NOOP("VariableTrans", "E-Map view")
    readonly property string description: QT_TRANSLATE_NOOP("VariableTrans", "View E-Map and cameras on E-Map.")
    readonly property string iconSource: "qrc:/Kesl2/img/icon_launcher_emap.svg"
    readonly property bool hasPermmsion: UserPermission.hasEMapOperation
    readonly property var tab: ({
        type: MainTabType.emap,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/EMapView/EMapView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_emap.svg",
        tipName: "E-Map"
    })
}
