pragma Singleton
import QtQuick 2.15

// Defaults of the text areas (the main window binds the radius to the product style).
QtObject {
    property int radius: 3
}
