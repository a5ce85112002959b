import QtQuick 2.15
import ".."
import "../../.."
import "../../../../Common/UserPermission"
import "../../../../Setting"

// The launcher's "Smart search II" application.
QtObject {
    readonly property int category: LauncherType.category.search
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Search")
    readonly property int type: LauncherType.search.smart
    readonly property string name: QT_TRANSLATE_NOOP("VariableTrans", "Smart search II")
    readonly property string description: QT_TRANSLATE_NOOP("VariableTrans", "Search the specific region of interest where motion was detected.")
    readonly property string iconSource: "qrc:/Kesl2/img/icon_launcher_smart_search.svg"
    readonly property bool hasPermmsion: UserPermission.hasPlayback
    readonly property var tab: ({
        type: MainTabType.smartSearch,
        unique: false,
        source: "qrc:/Kesl2/MainTab/TabContent/SmartSearchView/SmartSearchView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_smart_search.svg",
        tipName: "Smart search II"
    })
}
