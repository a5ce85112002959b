import QtQuick 2.15
// Cannot be made: the type below does not exist.
NoSuchType {}
