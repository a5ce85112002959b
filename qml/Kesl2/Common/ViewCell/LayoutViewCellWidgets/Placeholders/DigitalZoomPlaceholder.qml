import QtQuick 2.15

// Stands where the digital zoom of a cell goes; it keeps the state the cell stores and restores.
Item {
    property bool controlsShown: false
    property bool launched: false
    property var dzInfo: ({})
    signal requireSelectedCell()
    signal startDragging(int x, int y)
    function open(point, scale) { dzInfo = { point: point, scale: scale }; launched = true }
    function close() { launched = false; dzInfo = ({}) }
    function globalViewSize() { return ({}) }
}
