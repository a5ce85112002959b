.pragma library
.import "googleMapLanguageCode.js" as LanguageCode
.import "googleMapRegionCode.js" as RegionCode

// The map's language and region from the system locale's language and country names. Each decision
// is written through `log(text)` (the "LanguageCode" records).

// Names of `entries` (field `field`) holding a match of `name` read as a regular expression; a name
// that is no valid expression matches nothing.
function _matching(entries, field, name) {
    var re
    try {
        re = new RegExp(String(name))
    } catch (e) {
        return []
    }
    return entries.filter(function (entry) { return re.test(entry[field]) })
}

function language(localeLanguage, localeCountry, log) {
    log("Current locale language is : " + localeLanguage)
    var found = _matching(LanguageCode.languageCode, "language", localeLanguage)
    if (found.length === 0)
        return ""
    if (found.length === 1)
        return found[0].code
    log("More than one similar language packs are found : "
        + found.map(function (entry) { return entry.language + ", " }).join(""))
    var country = String(localeCountry)
    if (country === "Taiwan" || country === "Macau" || country === "HongKong")
        return "zh-TW"
    if (country === "China" || country === "Singapore")
        return "zh-CN"
    var compound = localeLanguage + "_" + country
    log("Compund language_country is : " + compound)
    for (var i = 0; i < found.length; ++i) {
        if (found[i].language === compound)
            return found[i].code
    }
    return ""
}

// A country named exactly wins over one whose name only contains it ("Guinea" is not
// "EquatorialGuinea", which sorts first).
function region(localeCountry, log) {
    log("Current locale country is : " + localeCountry)
    var table = RegionCode.regionCode
    for (var i = 0; i < table.length; ++i) {
        if (table[i].country === String(localeCountry))
            return table[i].code
    }
    var found = _matching(table, "country", localeCountry)
    return found.length > 0 ? found[0].code : ""
}
