import QtQuick 2.15
import ".."

// Security events of the camera agents (placeholder until this flavour is built).
PlaceholderEventSearchFlavour { title: qsTr("Trend Micro IoT Security event search") }
