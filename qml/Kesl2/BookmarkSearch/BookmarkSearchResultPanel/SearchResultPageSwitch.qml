import QtQuick 2.15
import "../../Common/PageSwitcher"

// The page switch under the results: "Previous page", the page (1-based) of the total, "Next page".
// It follows the paged view; a click asks for the page next to the shown one (0-based).
PageSwitcher {
    id: root
    objectName: "bookmarkPageSwitch"

    // the paged view (page 0-based, totalPage)
    property var pagingModel: null

    signal pageChangeRequested(int page)

    function sync() {
        currentPage = pagingModel ? pagingModel.page + 1 : 1
        totalPage = pagingModel ? Math.max(1, pagingModel.totalPage) : 1
    }

    onPagingModelChanged: sync()
    onClickPrevBtn: pageChangeRequested(currentPage - 1)
    onClickNextBtn: pageChangeRequested(currentPage - 1)
    Component.onCompleted: {
        children[0].tooltip.text = qsTr("Previous page")
        children[2].tooltip.text = qsTr("Next page")
        sync()
    }

    Connections {
        target: root.pagingModel
        ignoreUnknownSignals: true
        function onPageChanged() { root.sync() }
        function onTotalPageChanged() { root.sync() }
    }
}
