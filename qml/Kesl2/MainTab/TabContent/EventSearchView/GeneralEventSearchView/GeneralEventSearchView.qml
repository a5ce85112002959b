import QtQuick 2.15
import ".."

// General device events (placeholder until this flavour is built).
PlaceholderEventSearchFlavour { title: qsTr("General event search") }
