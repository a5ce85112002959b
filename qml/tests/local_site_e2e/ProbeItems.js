.pragma library
// What the probes look for in the views they drive, and where the test is to click them.
//
// A point for a click is reported only once a click there lands on the item: the item shows, lies
// in no sliding panel or moving list, its point is inside the main window, and the point, the
// item's size and its opacity were the same on two successive turns of the probe's timer. A slow
// machine can stall before a panel's slide begins: the panel then holds still off the window's
// edge, so holding still alone is not enough.

// An item by its objectName: the item itself or anything under it (null when none).
function find(item, name) {
    if (!item)
        return null
    if (item.objectName === name)
        return item
    for (var i = 0; i < item.children.length; ++i) {
        var found = find(item.children[i], name)
        if (found)
            return found
    }
    return null
}

// The first item at or under `item` whose objectName starts with `prefix`, shows and has what
// `has` asks of it (a function of the item; left out: anything).
function findView(item, prefix, has) {
    if (!item)
        return null
    if (String(item.objectName).indexOf(prefix) === 0 && item.visible && (!has || has(item)))
        return item
    for (var i = 0; i < item.children.length; ++i) {
        var found = findView(item.children[i], prefix, has)
        if (found)
            return found
    }
    return null
}

// The row of a device tree that shows the node named `name` within the tree's bounds (null when none).
function treeRow(tree, name) {
    return treeRowWhere(tree, function (row) { return row.nodeName === name })
}

// The row of a tree that is what `is` asks (a function of the row) within the tree's bounds (null
// when none).
function treeRowWhere(tree, is) {
    var found = null
    var walk = function (item) {
        for (var i = 0; i < item.children.length && !found; ++i) {
            var c = item.children[i]
            if (c.rowStyleData && c.visible && is(c)) {
                var p = c.mapToItem(tree, 0, c.height / 2)
                if (p.y >= 0 && p.y < tree.height)
                    found = c
            }
            walk(c)
        }
    }
    walk(tree)
    return found
}

// The program's live tab once the launcher opened it (null until then).
function liveTab(probe) {
    return findView(windowRoot(probe), "livePlaybackView", function (v) { return v.videoPanel !== undefined })
}

// The first steps of a probe that plays a camera of the live tab's tree, as the user does: at step
// -1 the launcher's "Liveview" (the test clicks it), at 0 the tree's filter once the tab has slid in
// (the test clicks it and types `cameraName`), at 1 the camera's row (double-clicked). Reported as
// "<word> launcher", "<word> filter" and "<word> row" with their points; the probe keeps the tab in
// its `tab` property and its step in `step`. Whether this turn reported the step's point.
function treeCameraStep(probe, word, cameraName) {
    if (probe.step === -1)
        return reportSteady(probe, word + " launcher", findInWindow(probe, "launcherApp_Liveview"))
    probe.tab = liveTab(probe)
    var group = probe.tab && probe.tab.sidePanel.liveSide ? probe.tab.sidePanel.liveSide.deviceGroup : null
    if (!group)
        return false
    if (probe.step === 0)
        return !probe.tab.scaleBar.animationRunning && reportSteady(probe, word + " filter", group.filterBox)
    var row = group.filterBox.text === cameraName ? treeRow(group.tree, cameraName) : null
    return !!row && reportSteady(probe, word + " row", row, 60)
}

// The shown entry row of a cell menu (or sub-menu) with that text (null when none).
function menuEntry(menu, text) {
    var found = null
    var walk = function (item) {
        for (var i = 0; item && i < item.children.length && !found; ++i) {
            var c = item.children[i]
            if (c.option !== undefined && c.option && c.option.text === text && c.visible && c.height > 0)
                found = c
            else
                walk(c)
        }
    }
    walk(menu)
    return found
}

// The texts of the entries a cell menu (or sub-menu) shows, in order.
function menuTexts(menu) {
    var out = []
    for (var i = 0; menu && i < menu.menuModel.length; ++i)
        if (menu.menuModel[i].show !== false && !menu.menuModel[i].isSeparationLine)
            out.push(menu.menuModel[i].text)
    return out
}

// The item at the top of `item`'s tree: its window's content item, as large as the window.
function windowRoot(item) {
    while (item.parent)
        item = item.parent
    return item
}

// An item by its objectName anywhere in the window that shows `probe`.
function findInWindow(probe, name) {
    return find(windowRoot(probe), name)
}

// The point x,y of `item` (its centre when left out) as "x,y" on the screen.
function screenPoint(item, x, y) {
    var p = item.mapToGlobal(x === undefined ? item.width / 2 : x, y === undefined ? item.height / 2 : y)
    return Math.round(p.x) + "," + Math.round(p.y)
}

// The point x,y of `item` (its centre when left out) in the coordinates of the window that shows
// `probe` (the main window, where the test's clicks land), from whichever window shows the item.
function mainPoint(probe, item, x, y) {
    var g = item.mapToGlobal(x === undefined ? item.width / 2 : x, y === undefined ? item.height / 2 : y)
    var o = probe.mapToGlobal(0, 0), w = probe.mapToItem(null, 0, 0)
    return Math.round(g.x - o.x + w.x) + "," + Math.round(g.y - o.y + w.y)
}

// The item's opacity as drawn: its own times its ancestors'.
function drawnOpacity(item) {
    var o = 1
    for (var i = item; i; i = i.parent)
        o *= i.opacity
    return o
}

// Whether `item` shows: visible, of some size, not faded out.
function shown(item) {
    return !!item && item.visible && item.width > 0 && item.height > 0 && drawnOpacity(item) > 0
}

// Whether something `item` lies in is moving it: a sliding panel or a list being flicked.
function inMotion(item) {
    for (var i = item; i; i = i.parent)
        if (i.isRunning === true || i.moving === true)
            return true
    return false
}

// The point x,y of `item` (its centre when left out) in the main window once a click there lands
// on the item (see the top of this file), or "" until then. The probe keeps what it saw on its last
// turn in its `lastPoint` string property; with an int property `steadyTurns` it asks for that many
// turns alike after the first instead of one.
function steadyPoint(probe, item, x, y) {
    return steadyAt(probe, item, x, y, item)
}

// Reports "<line> at=<x,y>" once steadyPoint() gives the point; whether it did.
function reportSteady(probe, line, item, x, y) {
    return reported(probe, line, steadyAt(probe, item, x, y, item))
}

// As reportSteady(), the centre of an item that shows only under the pointer (the test's click
// moves the pointer there first): `holder`, which shows it on hover, is to show.
function reportSteadyOnHover(probe, line, item, holder) {
    return reported(probe, line, item ? steadyAt(probe, item, undefined, undefined, holder) : "")
}

function reported(probe, line, point) {
    if (point)
        probe.report(line + " at=" + point)
    return point !== ""
}

function steadyAt(probe, item, x, y, holder) {
    if (probe.lastPoint === undefined)
        throw new Error("a probe that reports points declares `property string lastPoint`")
    var point = shown(holder) && item.width > 0 && item.height > 0 && !inMotion(item) ? mainPoint(probe, item, x, y) : ""
    if (point) {
        var xy = point.split(",").map(Number), root = windowRoot(probe)
        if (xy[0] < 0 || xy[1] < 0 || xy[0] >= root.width || xy[1] >= root.height)
            point = ""
    }
    var seen = point ? point + " " + item.width + "x" + item.height + " " + drawnOpacity(holder) : ""
    var last = probe.lastPoint.split("|")
    var turns = seen && seen === last[0] ? Number(last[1]) + 1 : 0
    var wanted = probe.steadyTurns === undefined ? 1 : probe.steadyTurns
    if (!seen || turns < wanted) {
        probe.lastPoint = seen ? seen + "|" + turns : ""
        return ""
    }
    probe.lastPoint = ""
    return point
}
