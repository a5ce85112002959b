import QtQuick 2.15

// The bookmark setting of this client: what the star button of a playback cell adds. "defaultType"
// adds `duration` seconds from the time shown; "customize" lets the user choose the span on the
// timeline (`duration` -1). A missing or malformed stored value reads as ten seconds.
//   var s = settings.get()   // { type: "defaultType", duration: 10 }
//   settings.set(settings.customize, -1)
QtObject {
    id: root

    readonly property string defaultType: "defaultType"
    readonly property string customize: "customize"
    readonly property int defaultDuration: 10

    property var clientSettingsPlugin: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null

    function get() {
        var stored = clientSettingsPlugin ? clientSettingsPlugin.getBookmarkSetting() : undefined
        if (stored === null || typeof stored !== "object" || Array.isArray(stored))
            return { type: defaultType, duration: defaultDuration }
        if (stored.type === customize)
            return { type: customize, duration: -1 }
        if (stored.type === defaultType) {
            var d = Number(stored.duration)
            return { type: defaultType, duration: isFinite(d) && d > 0 ? d : defaultDuration }
        }
        return { type: defaultType, duration: defaultDuration }
    }
    function set(type, duration) {
        if (clientSettingsPlugin)
            clientSettingsPlugin.setBookmarkSetting({ type: type, duration: duration })
    }
}
