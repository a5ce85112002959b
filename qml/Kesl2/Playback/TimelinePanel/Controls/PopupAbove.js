.pragma library
// The lists that the timeline's row opens above its buttons (event filter, export tasks) are made on
// the window's root item, so that they stand over the video; each has its bottom-right corner at the
// button's top-right corner, `gap` pixels above it, and never starts left of the window.
//   var list = PopupAbove.open(listComponent, button, KvUtil.findRoot(button), 5)   // null if not made

function open(component, anchor, host, gap) {
    var p = component.createObject(host)
    if (!p)
        return null
    var corner = anchor.mapToItem(host, anchor.width, 0)
    p.x = Math.max(0, corner.x - p.width)
    p.y = corner.y - p.height - (gap || 0)
    return p
}
