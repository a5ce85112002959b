import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../Common/UserPermission"

// What the display-information editor edits: the switches of the settings list, the fields of the
// top and bottom bars in order, and the preview text of each field. initialize(cell) reads a cell;
// serialize() gives the result in the cell's own terms.
//
// Example: a cell with [["status", "camName", "cameraTime"], ["codec"]] gives the time option 1
// ("Camera Time"), the top bar Status, Camera name, <camera time> and the bottom bar Codec; a
// serialize() straight after gives the same two lists back.
QtObject {
    id: root

    property bool applyToAll: false
    // Preview texts by field; timeField is [server time text, camera time text].
    property var fieldInfoTable: null
    readonly property var permission: UserPermission

    property ListModel settingList: ListModel {}
    property ListModel topRegionListModel: ListModel {}
    property ListModel bottomRegionListModel: ListModel {}

    signal initialized(var nodeID, bool fromLocalDB)

    readonly property var fieldKeys: ["status", "camName", "cameraTime", "serverTime", "codec", "resolution",
                                      "throughput"]
    readonly property var switchKeys: ["fitRatio", "showPOSTransactions", "showExternalData", "showVCARules",
                                       "showMotionWindows", "showRuleName", "showCellMotion", "showTrackingBlock",
                                       "showExclusiveArea", "showHumanDetectionArea"]

    function resetSettings() {
        settingList.clear()
        var rows = [
            ["status", qsTr("Status"), "checkBox", false, true],
            ["camName", qsTr("Camera name"), "checkBox", false, true],
            ["timeField", qsTr("Camera time"), "comboBox", false, true],
            ["codec", qsTr("Codec"), "checkBox", false, true],
            ["resolution", qsTr("Resolution"), "checkBox", false, true],
            ["throughput", qsTr("Network throughput & FPS"), "checkBox", false, true],
            ["dividerField", "", "divider", false, false],
            ["fitRatio", qsTr("Fit screen with ratio"), "checkBox", false, false],
            ["showPOSTransactions", qsTr("POS transaction details"), "checkBox", false, false],
            ["showExternalData", qsTr("Data brennix data"), "checkBox", false, false],
            ["showMotionWindows", qsTr("Motion detection"), "checkBox", false, false],
            ["dividerField", "", "divider", false, false],
            ["showVCARules", qsTr("Rules"), "checkBox", true, false],
            ["showRuleName", qsTr("Rule name"), "checkBox", true, false],
            ["showCellMotion", qsTr("Motion cells"), "checkBox", true, false],
            ["showTrackingBlock", qsTr("Tracking Block"), "checkBox", true, false],
            ["showExclusiveArea", qsTr("Exclusive area"), "checkBox", true, false],
            ["showHumanDetectionArea", qsTr("People detection area"), "checkBox", true, false]
        ]
        rows.forEach(function (r) {
            settingList.append({ key: r[0], name: r[1], type: r[2], checked: r[3], showOnDisplayPanel: r[4],
                                 visible: true, selectedOption: 0 })
        })
        topRegionListModel.clear()
        bottomRegionListModel.clear()
        fieldInfoTable = null
        applyToAll = false
    }

    function initialize(viewCell) {
        resetSettings()
        if (!viewCell)
            return
        if (!permission.hasDataBrennixOperation)
            setEntry("showExternalData", "visible", false)

        var values = viewCell.isConnected ? viewCell.getViewCellInfo(fieldKeys)
                                          : [[true, false], qsTr("Camera name"), "2018/01/01 00:00:00",
                                             "2018/01/01 00:00:00", "H264", "1920x1080", "30.00 fps 1.00 Mbit/s"]
        var status = values[0]
        fieldInfoTable = {
            status: Array.isArray(status) && status[0] ? qsTr("LIVE") : qsTr("PLAYBACK"),
            camName: core.text(values[1]),
            timeField: [core.text(values[3]), core.text(values[2])],
            codec: core.text(values[4]),
            resolution: core.text(values[5]),
            throughput: core.text(values[6])
        }

        var bars = Array.isArray(viewCell.displayOptions) ? viewCell.displayOptions : []
        ;[topRegionListModel, bottomRegionListModel].forEach(function (model, which) {
            var keys = Array.isArray(bars[which]) ? bars[which].slice() : []
            var cameraTime = false
            keys = keys.map(function (key) {
                if (key === "cameraTime")
                    cameraTime = true
                return key === "serverTime" || key === "cameraTime" ? "timeField" : key
            })
            if (cameraTime)
                setFieldOption("timeField", 1)
            keys.forEach(function (key) { setFieldChecked(key, true, model) })
        })

        if (!(Preferences.settings.feature && Preferences.settings.feature.viewCellDisplayOptions
              && Preferences.settings.feature.viewCellDisplayOptions.pos))
            setEntry("showPOSTransactions", "visible", false)

        switchKeys.forEach(function (key) {
            setEntry(key, "checked", !!(key === "fitRatio" ? viewCell.originalRatio : viewCell[key]))
        })
        initialized(viewCell.nodeID, !!viewCell.fromLocalDB)
    }

    function entryIndex(key) {
        for (var i = 0; i < settingList.count; ++i) {
            if (settingList.get(i).key === key)
                return i
        }
        return -1
    }

    function entry(key) {
        var i = entryIndex(key)
        return i < 0 ? null : settingList.get(i)
    }

    function setEntry(key, role, value) {
        var i = entryIndex(key)
        if (i >= 0)
            settingList.setProperty(i, role, value)
    }

    function fieldText(key) {
        if (!fieldInfoTable)
            return ""
        if (key === "timeField") {
            var e = entry("timeField")
            return fieldInfoTable.timeField[e ? e.selectedOption : 0]
        }
        return fieldInfoTable[key]
    }

    function indexIn(model, key) {
        for (var i = 0; i < model.count; ++i) {
            if (model.get(i).key === key)
                return i
        }
        return -1
    }

    // Switched on, a field goes to the end of the bar (the top bar unless told) when neither bar
    // holds it; switched off, it leaves both bars.
    function setFieldChecked(key, checked, model) {
        if (!fieldInfoTable)
            return
        var e = entry(key)
        if (!e)
            return
        setEntry(key, "checked", !!checked)
        if (!e.showOnDisplayPanel || fieldInfoTable[key] === undefined)
            return
        var bar = model || topRegionListModel
        if (checked) {
            if (indexIn(topRegionListModel, key) < 0 && indexIn(bottomRegionListModel, key) < 0)
                bar.append({ key: key, name: fieldText(key), visible: true })
            return
        }
        ;[topRegionListModel, bottomRegionListModel].forEach(function (m) {
            for (var i = m.count - 1; i >= 0; --i) {
                if (m.get(i).key === key)
                    m.remove(i)
            }
        })
    }

    function setFieldOption(key, selectedOption) {
        setEntry(key, "selectedOption", selectedOption)
        if (!fieldInfoTable)
            return
        var text = fieldText(key)
        ;[topRegionListModel, bottomRegionListModel].forEach(function (m) {
            for (var i = 0; i < m.count; ++i) {
                if (m.get(i).key === key)
                    m.setProperty(i, "name", text)
            }
        })
    }

    function barKeys(model) {
        var time = entry("timeField")
        var out = []
        for (var i = 0; i < model.count; ++i) {
            var key = model.get(i).key
            out.push(key === "timeField" ? (time && time.selectedOption !== 0 ? "cameraTime" : "serverTime") : key)
        }
        return out
    }

    function serialize() {
        var out = { applyToAll: applyToAll, displayOptions: [barKeys(topRegionListModel), barKeys(bottomRegionListModel)] }
        switchKeys.forEach(function (key) {
            var e = entry(key)
            out[key] = !!(e && e.checked)
        })
        return out
    }

    property QtObject core: QtObject {
        function text(value) { return value === undefined || value === null ? "" : String(value) }
    }
}
