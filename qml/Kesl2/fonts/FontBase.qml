import QtQuick 2.15
import KExtension.LanguageMgr 1.0

// A font of the product: its own TrueType file, or the fallback font when the client's language
// needs Chinese or Japanese glyphs.
FontLoader {
    // file name of the font beside this document
    property string fileName: ""
    // 31 (English) also while the settings plug-in has no language yet (undefined is no number)
    readonly property int language: typeof ClientSettingsPlugin !== "undefined" && ClientSettingsPlugin !== null
                                    && typeof ClientSettingsPlugin.language === "number"
                                    ? ClientSettingsPlugin.language : 31
    readonly property bool useFallback: language === LanguageMgr.SimpChinese || language === LanguageMgr.TradChinese
                                        || language === LanguageMgr.Japanese
    source: useFallback ? Qt.resolvedUrl("DroidSansFallback.ttf") : fileName !== "" ? Qt.resolvedUrl(fileName) : ""
}
