import QtQuick 2.15

// A window (a message box, a notification) made when it first opens rather than with its owner,
// then kept, a child of this item, until the owner goes. A Qt Quick window that is made but never
// shown keeps its render context for the rest of the run: the render thread takes the context over
// only once the window is exposed. A view that made its boxes up front left one context behind for
// each box it never opened, every time it was opened and closed.
//   LazyWindow { id: askBox; MessageBox { objectName: "askBox"; onBtnActionClicked: ... } }
//   ... askBox.open()          (askBox.window: the box once made, null before)
Item {
    id: lazy

    // What makes the window: the window declared inside.
    default property Component component
    // The window once made, null before.
    readonly property var window: _window
    // Whether the window is made and shows.
    readonly property bool shown: _window !== null && _window.visible

    property var _window: null

    // The window, made now if it was not: a child of this item and transient for its window, as a
    // window declared in the owner would be.
    function make() {
        if (_window === null)
            _window = component.createObject(lazy)
        return _window
    }
    // Makes the window if need be and opens it (its own open()).
    function open() {
        var w = make()
        w.open()
        return w
    }
    // Hides the window if it was made.
    function hide() {
        if (_window !== null)
            _window.visible = false
    }
}
