// Whether a value is a layout ({cellnumber, cellRect}); the reason of a refusal goes to the log.

function _refuse(message) {
    if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
        _GLog_.log(_GLog_.info, "LayoutChecker", "ERR:" + message)
    return false
}

function isLayout(layout) {
    if (layout === undefined || layout === null)
        return _refuse("Layout is undefined !!!")
    if (layout.length === 0)
        return _refuse("Layout has no property define !!!")
    if (!Object.prototype.hasOwnProperty.call(layout, "cellnumber"))
        return _refuse("Layout hasn't define 'cellnumber' property !!!")
    if (!Object.prototype.hasOwnProperty.call(layout, "cellRect"))
        return _refuse("Layout hasn't define 'cellRect' property !!!")
    return true
}
