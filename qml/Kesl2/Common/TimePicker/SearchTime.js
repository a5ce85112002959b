.pragma library
.import "../../js/ArabicString.js" as ArabicString

// The preset of the product's time pickers: one hour before now, local time, "hh:mm:ss".
function searchTime(now) {
    var d = now !== undefined ? new Date(now.getTime()) : new Date()
    d.setHours(d.getHours() - 1)
    return Qt.formatTime(d, "hh:mm:ss")
}

// Texts formatted under another locale may carry Arabic-Indic or Thai digits; the picker takes 0-9 only.
function latinDigits(text) {
    return ArabicString.parse(text)
}
