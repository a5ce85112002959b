import QtQuick 2.15
import QtTest 1.2
import KExtension.LanguageMgr 1.0
import "qrc:/Kesl2/fonts"

// The seven font singletons load their own file, or the fallback font for Chinese and Japanese.
TestCase {
    name: "Fonts"

    readonly property var fonts: [
        { name: "RobotoThin", font: RobotoThin, file: "Roboto-Thin.ttf" },
        { name: "RobotoLight", font: RobotoLight, file: "Roboto-Light.ttf" },
        { name: "RobotoRegular", font: RobotoRegular, file: "Roboto-Regular.ttf" },
        { name: "RobotoMedium", font: RobotoMedium, file: "Roboto-Medium.ttf" },
        { name: "RobotoBold", font: RobotoBold, file: "Roboto-Bold.ttf" },
        { name: "RobotoBlack", font: RobotoBlack, file: "Roboto-Black.ttf" },
        { name: "DroidSansFallback", font: DroidSansFallback, file: "DroidSansFallback.ttf" },
    ]

    function cleanup() { ClientSettingsPlugin.language = 31 }

    function checkAll(expectFallback) {
        for (var i = 0; i < fonts.length; ++i) {
            var f = fonts[i]
            var want = expectFallback ? "DroidSansFallback.ttf" : f.file
            compare(String(f.font.source), "qrc:/Kesl2/fonts/" + want, f.name)
            tryCompare(f.font, "status", FontLoader.Ready)
            verify(f.font.name !== "", f.name)
        }
    }

    function test_language_data() {
        return [
            { tag: "English", language: 31, fallback: false },
            { tag: "Japanese", language: LanguageMgr.Japanese, fallback: true },
            { tag: "SimpChinese", language: LanguageMgr.SimpChinese, fallback: true },
            { tag: "TradChinese", language: LanguageMgr.TradChinese, fallback: true },
        ]
    }
    function test_language(row) {
        ClientSettingsPlugin.language = row.language
        checkAll(row.fallback)
    }
}
