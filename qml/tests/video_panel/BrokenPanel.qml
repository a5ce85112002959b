import QtQuick 2.15

// A layout panel that cannot be built: the video panel must log it and go on without it.
Item {
    NoSuchType {}
}
