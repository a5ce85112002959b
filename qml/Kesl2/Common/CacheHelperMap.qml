pragma Singleton
import QtQuick 2.15

// Per-feature cache folders; filled in with the features that keep caches.
QtObject {
    property var folders: ({})
}
