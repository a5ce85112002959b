import QtQuick 2.15

// A one-shot timer a map item makes when it first needs one (a link's click delay, a hover).
Timer {}
