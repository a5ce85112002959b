import QtQuick 2.15
import QtQuick.XmlListModel 2.0

// A role of KvXmlListModel; `filter` marks a role that views filter rows by.
XmlRole {
    property bool filter: false
}
