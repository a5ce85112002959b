import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/GoogleMap/googleMapLanguageCode.js" as LanguageCode
import "qrc:/Kesl2/Common/GoogleMap/googleMapRegionCode.js" as RegionCode
import "qrc:/Kesl2/Common/GoogleMap/MapLocale.js" as MapLocale

// The map's language and region from the system locale's names, and the records of each decision.
TestCase {
    name: "MapLocale"

    function test_tables() {
        compare(LanguageCode.languageCode.length, 52)
        compare(RegionCode.regionCode.length, 256)
        var codes = RegionCode.regionCode.map(function (e) { return e.code })
        compare(codes.filter(function (c, i) { return codes.indexOf(c) !== i }), [], "region codes are unique")
        verify(codes.indexOf("XK") >= 0)
        verify(RegionCode.regionCode.some(function (e) { return e.code === "HK" && e.country === "Hong Kong" }))
    }

    function test_choice_data() {
        return [
            { tag: "Japanese in Japan", language: "Japanese", country: "Japan", code: "ja", region: "JP" },
            { tag: "Chinese in Taiwan", language: "Chinese", country: "Taiwan", code: "zh-TW", region: "TW" },
            { tag: "Chinese in Macau", language: "Chinese", country: "Macau", code: "zh-TW", region: "MO" },
            { tag: "Chinese in Singapore", language: "Chinese", country: "Singapore", code: "zh-CN", region: "SG" },
            { tag: "English in the United Kingdom", language: "English", country: "UnitedKingdom", code: "en-GB",
              region: "GB" },
            { tag: "Portuguese in Brazil", language: "Portuguese", country: "Brazil", code: "pt-BR", region: "BR" },
            { tag: "English in the United States", language: "English", country: "UnitedStates", code: "",
              region: "US" },
            { tag: "unknown", language: "Klingon", country: "Nowhere", code: "", region: "" },
            { tag: "a country named exactly", language: "French", country: "Guinea", code: "fr", region: "GN" },
            { tag: "no valid expression", language: "(", country: "[", code: "", region: "" }
        ]
    }
    function test_choice(data) {
        var records = []
        var log = function (text) { records.push(text) }
        compare(MapLocale.language(data.language, data.country, log), data.code)
        compare(MapLocale.region(data.country, log), data.region)
        compare(records[0], "Current locale language is : " + data.language)
        compare(records[records.length - 1], "Current locale country is : " + data.country)
    }

    function test_records_of_a_compound_choice() {
        var records = []
        MapLocale.language("English", "UnitedKingdom", function (text) { records.push(text) })
        compare(records, ["Current locale language is : English",
                          "More than one similar language packs are found : English, English_Australia, "
                          + "English_UnitedKingdom, ",
                          "Compund language_country is : English_UnitedKingdom"])
    }
}
