import QtQuick 2.15

// Language values of the product, QLocale language numbers where one exists (English 31,
// Chinese 25, Japanese 52); traditional Chinese has no number of its own there and gets 1025.
QtObject {
    enum Language {
        English = 31,
        SimpChinese = 25,
        TradChinese = 1025,
        Japanese = 52
    }
}
