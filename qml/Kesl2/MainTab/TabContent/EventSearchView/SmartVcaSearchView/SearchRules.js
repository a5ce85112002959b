.pragma library
// The description criteria of an event search as the event-search plug-in takes them: each criterion
// with tags becomes { type, tagList } where tagList is one regular expression matching a description
// that holds any of the tags, as typed or URL-encoded (descriptions may carry either form):
//   toRules([{ type: "Description", tags: ["x y", "a.b"] }])
//     // [{ type: "Description", tagList: ".*(x y|x%20y|a\\.b).*" }]
// Both forms are escaped alike, so "x (y" gives ".*(x \\(y|x%20\\(y).*": the encoded form keeps
// "( ) * ." as they are, and left unescaped it would make a pattern that does not compile, or one
// where "." matches any character.

var special = /[-\/\\^$*+?.()|[\]{}]/g

function escape(text) { return String(text).replace(special, "\\$&") }

// The URL-encoded form of a tag; "" when it has none (a lone surrogate half cannot be encoded).
function encode(text) {
    try {
        return encodeURIComponent(String(text))
    } catch (e) {
        return ""
    }
}

// "tag" or "tag|encoded" (escaped), for each tag in order, joined by "|".
function alternatives(tags) {
    var out = []
    for (var i = 0; i < tags.length; ++i) {
        var tag = String(tags[i])
        var encoded = encode(tag)
        out.push(encoded !== "" && encoded !== tag ? escape(tag) + "|" + escape(encoded) : escape(tag))
    }
    return out.join("|")
}

function pattern(tags) { return ".*(" + alternatives(tags) + ").*" }

// criteria: [{ type, tags: [text...] }]; those without tags are left out.
function toRules(criteria) {
    var rules = []
    for (var i = 0; i < criteria.length; ++i) {
        var tags = (criteria[i].tags || []).filter(function (t) { return String(t) !== "" })
        if (tags.length > 0)
            rules.push({ type: criteria[i].type, tagList: pattern(tags) })
    }
    return rules
}
