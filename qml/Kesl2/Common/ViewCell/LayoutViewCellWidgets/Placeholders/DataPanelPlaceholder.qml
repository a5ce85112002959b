import QtQuick 2.15

// Stands where the live data panel beside a cell's picture goes.
Rectangle {
    property string nodeID: ""
    color: "#232629"
}
