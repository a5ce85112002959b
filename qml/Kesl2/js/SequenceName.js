// The first free name of the sequence prefix, "prefix 2", "prefix 3", ...

function _escapeRegExp(text) {
    return text.replace(/[.*+?^${}()|[\]\\\/-]/g, "\\$&")
}

function generate(existedNameList, prefix) {
    var p = String(prefix)
    // The prefix is text, not an expression: "Cam (1)" must match its own numbered names.
    var numbered = new RegExp("^" + _escapeRegExp(p) + " ([2-9]|[^0][0-9]+)$")
    var used = []
    var names = existedNameList || []
    for (var i = 0; i < names.length; ++i) {
        var name = String(names[i])
        if (name === p) {
            used.push(1)
            continue
        }
        var m = name.match(numbered)
        if (m)
            used.push(parseInt(m[1], 10))
    }
    used.sort(function (a, b) { return a - b })
    var answer = used.length + 1
    for (var k = 0; k < used.length; ++k) {
        if (used[k] !== k + 1) {
            answer = k + 1
            break
        }
    }
    return answer === 1 ? p : p + " " + answer
}
