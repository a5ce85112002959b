.pragma library
// Qt Quick Controls 1 gives every scroll view (its tables and trees are scroll views) a focus
// frame, and makes the frame's style component for that view alone, a child of the controls'
// settings object, which lives as long as the program: each table or tree left one component
// behind when it went. A view keeps its frame's style component from its completion and deletes it
// as it goes:
//   property var _focusFrameStyle: null
//   Component.onCompleted: _focusFrameStyle = FocusFrame.styleComponentOf(root)
//   Component.onDestruction: FocusFrame.release(_focusFrameStyle)

// The style component of the focus frame inside a scroll view, null if it has none.
function styleComponentOf(view) {
    var items = [view]
    while (items.length > 0) {
        var item = items.shift()
        var c = item.sourceComponent
        if (c && String(c.url).indexOf("/FocusFrameStyle.qml") >= 0)
            return c
        for (var i = 0; i < item.children.length; ++i)
            items.push(item.children[i])
    }
    return null
}

// Deletes the component styleComponentOf gave (the frame's item, made already, stays with its view).
function release(component) {
    if (component)
        component.destroy()
}
