pragma Singleton
import QtQuick 2.15

// Defaults of the round-cornered buttons.
QtObject {
    property real radius: 10
}
