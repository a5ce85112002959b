import QtQuick 2.15
import "../../../../Common/InputBox"
import "../../../../Common/Tooltip"
import "../../../../fonts"
import ".."
import "."

// The selected station's system errors: a bar with its name and the number of errors, a filter
// button opening the category check boxes, a search box whose text filters the rows, and the rows.
// An empty list with a search text shows the empty-result picture.
Rectangle {
    id: root

    property QtObject viewModel: null
    readonly property QtObject errorModel: viewModel ? viewModel.systemErrorModel : null
    // The rows the model shows now (a list view counts its rows only when it next lays them out).
    property int errorCount: 0
    readonly property string filterText: searchBox.text
    readonly property string countText: errorCount > 1 ? qsTr("%1 Errors").arg(errorCount)
                                      : errorCount === 1 ? qsTr("%1 Error").arg(errorCount)
                                      : qsTr("No error")

    color: "#1d2023"

    onFilterTextChanged: if (viewModel) viewModel.setFilterString(filterText)
    onErrorModelChanged: _recount()
    function _recount() { errorCount = errorModel ? errorModel.rowCount() : 0 }
    Connections {
        target: root.errorModel
        ignoreUnknownSignals: true
        function onRowsInserted() { root._recount() }
        function onRowsRemoved() { root._recount() }
        function onModelReset() { root._recount() }
        function onLayoutChanged() { root._recount() }
    }

    Item {
        id: bar
        objectName: "errorBar"
        width: parent.width
        height: 44
        Text {
            objectName: "errorStationName"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - countLabel.width - filterButton.width - 48
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: "#e6e6e6"
            font.family: RobotoMedium.name
            font.pixelSize: 15
            text: root.viewModel ? root.viewModel.focusStationName : ""
        }
        Text {
            id: countLabel
            objectName: "errorCount"
            anchors.right: filterButton.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: root.errorCount > 0 || root.filterText !== ""
            color: "#8a8f94"
            font.family: RobotoRegular.name
            font.pixelSize: 13
            text: root.countText
        }
        Image {
            id: filterButton
            objectName: "errorFilterButton"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            sourceSize: Qt.size(24, 24)
            source: "../../../../img/btn_dashboard_error_filter.svg"
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onClicked: categoryPanel.visible = !categoryPanel.visible
                onContainsMouseChanged: {
                    if (containsMouse) {
                        filterTip.x = filterButton.x + filterButton.width / 2 - filterTip.width / 2
                        filterTip.y = bar.height
                        filterTip.show()
                    } else {
                        filterTip.hide()
                    }
                }
            }
        }
    }
    Rectangle {
        id: categoryPanel
        objectName: "errorCategoryPanel"
        visible: false
        anchors.top: bar.bottom
        width: parent.width
        height: visible ? categories.height + 20 : 0
        color: "#2a2d31"
        ErrorCategoryFilter {
            id: categories
            objectName: "errorCategoryFilter"
            x: 12
            y: 10
            onCategoryChanged: if (root.viewModel) root.viewModel.systemErrorCategoryFilter = category
        }
    }
    FilterInputBox {
        id: searchBox
        objectName: "errorSearchBox"
        anchors.top: categoryPanel.bottom
        anchors.topMargin: 8
        x: 12
        width: parent.width - 24
        height: 32
        hintText: qsTr("Search")
    }
    ListView {
        id: list
        objectName: "errorList"
        anchors.top: searchBox.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: root.errorModel
        delegate: SystemErrorRow {
            width: list.width
            category: model.errorCategoryRole !== undefined ? model.errorCategoryRole : 0
            errorName: model.errorNameRole !== undefined ? model.errorNameRole : ""
            deviceName: model.triggerDeviceNameRole !== undefined ? model.triggerDeviceNameRole : ""
            timestamp: model.timestampRole !== undefined ? model.timestampRole : 0
            last: index === list.count - 1
        }
    }
    Image {
        objectName: "errorEmptyPicture"
        anchors.centerIn: list
        visible: root.errorCount === 0 && root.filterText !== ""
        sourceSize: Qt.size(160, 120)
        source: "../../../../img/illustration_dashboard_error_empty.svg"
    }
    Tooltip {
        id: filterTip
        visible: false
        z: 10
        text: qsTr("Filter")
    }
}
