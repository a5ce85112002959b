import QtQuick 2.15
import "../../../Common/PageSwitcher"

// The page switcher under an event search's results: a click asks the view model for that page,
// and the view model's page is shown whenever it changes (the switcher counts its own clicks).
//   EventPageSwitcher { viewModel: vm }
PageSwitcher {
    id: pages
    property var viewModel: null
    objectName: "eventPageSwitcher"
    height: 40
    buttonHeight: 40
    totalPage: viewModel ? Math.max(1, viewModel.totalPage) : 1
    onClickPrevBtn: if (viewModel) viewModel.switchToPage(currentPage)
    onClickNextBtn: if (viewModel) viewModel.switchToPage(currentPage)
    Binding {
        target: pages
        property: "currentPage"
        value: pages.viewModel ? pages.viewModel.currentPage : 1
    }
}
