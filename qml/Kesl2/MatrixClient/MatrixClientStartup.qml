import QtQuick 2.15

// The screens' views at sign-in, restored from what the server's rules keep.
QtObject {
    property var logic: null
    function loadStartup() {
        if (logic)
            logic.loadStartup()
    }
}
