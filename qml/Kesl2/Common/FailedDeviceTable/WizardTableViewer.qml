import QtQuick 2.15
import "../../fonts"
import "../../KorvQuick/KvTableViewer"

// The set-up wizard's tables (found devices, devices that failed): the table viewer in the
// wizard's dark colours.
KvTableViewer {
    textFamily: RobotoRegular.name
    titleBgColor: "#2a2e33"
    titleFontColor: "#e6e6e6"
    rowColor: "#33393d"
    txtColorUnselect: "#e6e6e6"
    lineColor: "#41474c"
    spliterColor: "#41474c"
    scrollbarBgColor: "#2a2e33"
    scrollbarHandleColor: "#5b6166"
}
