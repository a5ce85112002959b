import QtQuick 2.15
import "."

// The menu of one tab: new tab, the alarm sub-menu, send to screen, close.
MainTabMenuBase {
    withTabOptions: true
}
