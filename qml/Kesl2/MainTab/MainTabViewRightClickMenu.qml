import QtQuick 2.15
import "."

// The menu of the empty bar: new tab and the alarm sub-menu.
MainTabMenuBase {
    withTabOptions: false
}
