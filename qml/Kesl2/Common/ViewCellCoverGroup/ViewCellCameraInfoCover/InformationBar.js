.pragma library
// The text of an information bar's tooltip: the values of its text entries, one a line.

function getTooltipText(info) {
    if (!Array.isArray(info))
        return ""
    return info.filter(function (entry) { return entry && entry.type === "text" })
               .map(function (entry) { return String(entry.value) })
               .join("\n")
}
