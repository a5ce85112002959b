pragma Singleton
import QtQuick 2.15

// The sections of the search side of the tab's side panel.
QtObject {
    readonly property int posSearch: 1
}
