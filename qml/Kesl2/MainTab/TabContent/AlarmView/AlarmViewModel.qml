import QtQuick 2.15

// The alarm tab's layout, kept per user name by the client settings: { layoutId, cellnumber,
// cellRect }. A stored layout is offered only while the layout still exists (built-in or custom).
QtObject {
    id: model

    signal defaultLayoutChanged(int cellNumber, var cellRect, var layoutId)

    function _user() { return typeof framework !== "undefined" && framework ? String(framework.username) : "" }
    function _settings() { return typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null }
    function _layouts() { return typeof LayoutManagerPlugin !== "undefined" ? LayoutManagerPlugin : null }

    function _found(m, id) {
        if (!m || typeof m.FindItem !== "function")
            return false
        var r = m.FindItem(id, true)
        return r !== null && r !== undefined && r !== false && r !== -1
    }
    function layoutExists(id) {
        var p = _layouts()
        return !!p && (_found(p.getLayoutModel(), id) || _found(p.getCustomLayoutModel(), id))
    }

    // The signed-in user's stored layout, when it still exists; emits defaultLayoutChanged.
    function load() {
        var p = _settings()
        var s = p ? p.alarmLayoutSetting(_user()) : null
        if (!s || typeof s !== "object" || s.layoutId === undefined || s.layoutId === null)
            return false
        if (!layoutExists(s.layoutId))
            return false
        defaultLayoutChanged(Number(s.cellnumber), Array.isArray(s.cellRect) ? s.cellRect : [], s.layoutId)
        return true
    }
    function setAlarmLayoutSetting(layoutSetting) {
        var p = _settings()
        if (p && layoutSetting)
            p.setAlarmLayoutSetting(_user(), { layoutId: layoutSetting.layoutId, cellnumber: layoutSetting.cellnumber,
                                               cellRect: layoutSetting.cellRect })
    }

    Component.onCompleted: load()
}
