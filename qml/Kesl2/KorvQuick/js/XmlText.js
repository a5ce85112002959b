.pragma library
// Text and attribute values written into XML documents: a user-typed "<", "&" or quote must stay
// data and never end an element or an attribute.

var _entities = { "&": "&amp;", "<": "&lt;", ">": "&gt;", "\"": "&quot;", "'": "&apos;", "`": "&#96;" }

function escape(value) {
    return String(value).replace(/[&<>"'`]/g, function (c) { return _entities[c] })
}

function openTag(tag, attrName, attrValue) {
    if (attrName === undefined)
        return "<%1>".arg(tag)
    return "<%1 %2=\"%3\">".arg(tag).arg(attrName).arg(escape(attrValue))
}

function closeTag(tag) {
    return "</%1>".arg(tag)
}

// A cheap well-formedness check of a document: balanced, properly nested elements, quoted
// attributes, known entities and one root. Used where the XML engine would otherwise quietly
// give no rows for a broken document.
function isWellFormed(text) {
    var s = String(text)
    var stack = []
    var roots = 0
    var name = "[A-Za-z_:][-A-Za-z0-9_:.]*"
    var tagRe = new RegExp("^<(/?)(" + name + ")((?:\\s+" + name + "\\s*=\\s*(?:\"[^\"<]*\"|'[^'<]*'))*)\\s*(/?)>")
    var i = 0
    while (i < s.length) {
        var lt = s.indexOf("<", i)
        var text = lt < 0 ? s.substring(i) : s.substring(i, lt)
        if (!_textOk(text, stack.length === 0))
            return false
        if (lt < 0)
            break
        var rest = s.substring(lt)
        var skip = _skipSpecial(rest, stack.length)
        if (skip === 0)
            return false
        if (skip > 0) {
            i = lt + skip
            continue
        }
        var m = tagRe.exec(rest)
        if (m === null || !_attributesOk(m[3]))
            return false
        if (m[1] === "/") {
            if (m[3] !== "" || m[4] === "/" || stack.length === 0 || stack.pop() !== m[2])
                return false
        } else {
            if (stack.length === 0 && ++roots > 1)
                return false
            if (m[4] !== "/")
                stack.push(m[2])
        }
        i = lt + m[0].length
    }
    return stack.length === 0 && roots === 1
}

// Comments, processing instructions, doctype and CDATA: their length, 0 when broken, -1 when
// the text is an element tag.
function _skipSpecial(rest, depth) {
    var forms = [["<!--", "-->"], ["<?", "?>"], ["<![CDATA[", "]]>"], ["<!DOCTYPE", ">"]]
    for (var k = 0; k < forms.length; ++k) {
        if (rest.indexOf(forms[k][0]) !== 0)
            continue
        if (forms[k][0] === "<![CDATA[" && depth === 0)
            return 0
        var end = rest.indexOf(forms[k][1], forms[k][0].length)
        return end < 0 ? 0 : end + forms[k][1].length
    }
    return -1
}

function _textOk(text, outside) {
    if (outside && text.trim() !== "")
        return false
    if (text.indexOf(">") >= 0 && text.indexOf("]]>") >= 0)
        return false
    return /^(?:[^&]|&(?:amp|lt|gt|quot|apos|#[0-9]+|#x[0-9A-Fa-f]+);)*$/.test(text)
}

function _attributesOk(attrs) {
    var names = {}
    var re = /([-A-Za-z0-9_:.]+)\s*=\s*(?:"([^"]*)"|'([^']*)')/g
    var m
    while ((m = re.exec(attrs)) !== null) {
        if (names[m[1]])
            return false
        names[m[1]] = true
        if (!_textOk(m[2] !== undefined ? m[2] : m[3], false))
            return false
    }
    return true
}
