.pragma library

// Tab inside the device page's pop-up panels: the focus goes round the given items in their order,
// skipping hidden ones. An input box counts as focused while its text field is.
function holdsFocus(item) {
    return item.activeFocus || item.textInputActiveFocus === true
}

function focusNext(items) {
    var shown = items.filter(function (i) { return i && i.visible })
    if (shown.length === 0)
        return
    var at = -1
    for (var i = 0; i < shown.length; ++i)
        if (holdsFocus(shown[i]))
            at = i
    shown[(at + 1) % shown.length].forceActiveFocus()
}
