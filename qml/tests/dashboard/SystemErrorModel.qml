import QtQuick 2.15
import com.korvane.kvtreefiltersortmodel 1.0

// The monitor's error model as the plug-in hands it out: a filter over the error rows (records at
// the data role) by category, by the station the errors belong to (none before one is chosen) and
// by a text in the error's or the device's name.
KvTreeFilterSortModel {
    property int category: 3
    property string stationID: "-1"
    property string text: ""

    function setErrorCategory(c) { category = c; _apply() }
    function setFilterParentStationID(id) { stationID = id; _apply() }
    function setFilterFixedString(t) { text = t; _apply() }

    function _apply() {
        var rules = [{ RoleName: "stationIDRole", CompareRule: 0, Value: stationID }]
        if (category === 0 || stationID === "-1")
            rules.push({ Combining: 1, Rules: [] })      // an empty Or: nothing
        else if (category !== 3)
            rules.push({ RoleName: "errorCategoryRole", CompareRule: 0, Value: category })
        if (text !== "")
            rules.push({ Combining: 1, Rules: [{ RoleName: "errorNameRole", CompareRule: 7, Value: text },
                                               { RoleName: "triggerDeviceNameRole", CompareRule: 7, Value: text }] })
        setFilter({ Combining: 0, Rules: rules })
    }
}
