pragma Singleton
import QtQml 2.15
import KExtension.Preferences 1.0

// The rings' colour when their owner sets none: the style's global colour. Worked out here once
// for every ring rather than in each: a read of Preferences.settings turns the whole settings tree
// into a new script object, and a layout panel starting 64 streams shows 64 spinners at once
// (three such reads each were most of the interface thread's time between the fill and the first
// pictures).
QtObject {
    readonly property color lineColor: {
        var style = Preferences.settings.style
        return (style && style.common && style.common.globalColor) || "#1c8cd4"
    }
}
