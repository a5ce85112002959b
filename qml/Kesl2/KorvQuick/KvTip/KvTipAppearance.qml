pragma Singleton
import QtQuick 2.15

// Theme of the tips (the main window binds it to the product style).
QtObject {
    property int radius: 2
}
