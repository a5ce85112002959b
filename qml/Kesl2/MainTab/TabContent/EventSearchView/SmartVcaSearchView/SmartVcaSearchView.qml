import QtQuick 2.15
import ".."

// Smart analytics events (placeholder until this flavour is built).
PlaceholderEventSearchFlavour { title: qsTr("Smart VCA event search") }
