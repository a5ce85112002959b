import QtQuick 2.15

// Stands where the multi-sensor layout control goes.
Item {
    property string multisensorLayoutName: ""
    property bool buttonOnTheLeftSideControlList: false
    signal setMultisensorLayoutScheme(string name, int cellNum, var cellRect, int panoramaIdx)
}
