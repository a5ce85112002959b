// Latin digits for the digits of other scripts, so that texts a locale formatted can be parsed.

var _zeros = [0x0660, 0x06F0, 0x0E50] // Arabic-Indic, extended Arabic-Indic, Thai

function parse(str) {
    if (typeof str !== "string")
        return str
    var out = ""
    for (var i = 0; i < str.length; ++i) {
        var c = str.charCodeAt(i)
        var digit = -1
        for (var z = 0; z < _zeros.length; ++z) {
            if (c >= _zeros[z] && c <= _zeros[z] + 9)
                digit = c - _zeros[z]
        }
        out += digit >= 0 ? String(digit) : str.charAt(i)
    }
    return out
}
