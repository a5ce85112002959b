import QtQuick 2.15

// The layout the search tabs share: their dark background, a title bar, the criteria panel at the
// left, the detail panel at the right and the results between them. A tab fills the four places
// with its own panels, each as wide and high as its place (a slide panel slides within it; the
// title bar is 60 high unless `titleHeight` says otherwise), and says how wide the side panels are
// and whether they are open: the results take what the open side panels leave.
// With `titleAcross` the title bar spans the tab and the other three stand under it, in a body that
// clips what slides out of it; without, the side panels stand the whole height and the title bar
// stands over the results only, under an opened detail panel. `bottomInset` keeps the bottom of
// the body free (for a timeline sliding in).
//   SearchTabFrame {
//       anchors.fill: parent
//       criteriaWidth: 320; criteriaOpen: criteria.isOpened
//       title: TitlePanel { id: title; width: parent.width }
//       criteria: SearchCriteriaPanel { id: criteria; width: parent.width; height: parent.height }
//       results: ResultPanel { anchors.fill: parent }
//   }
Item {
    id: root

    property alias title: titlePlace.data
    property alias criteria: criteriaPlace.data
    property alias results: resultPlace.data
    property alias detail: detailPlace.data
    readonly property alias titlePlace: titlePlace
    readonly property alias criteriaPlace: criteriaPlace
    readonly property alias resultPlace: resultPlace
    readonly property alias detailPlace: detailPlace
    readonly property alias body: body

    property bool titleAcross: true
    property real titleHeight: 60
    property real criteriaWidth: 0
    property bool criteriaOpen: false
    property real detailWidth: 0
    property bool detailOpen: false
    property real bottomInset: 0
    // what slides out of the body is cut off at its edges (by default when the title bar is across)
    property bool clipBody: titleAcross

    Rectangle {
        anchors.fill: parent
        color: "#141517"
    }

    // Across the tab, the title bar is over the body (what slides there passes under it); over
    // the results only, it is under the side panels.
    Item {
        id: titlePlace
        z: root.titleAcross ? 5 : 0
        x: root.titleAcross ? 0 : criteriaPlace.width
        width: root.width - x
        height: root.titleHeight
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.topMargin: root.titleAcross ? titlePlace.height : 0
        anchors.bottomMargin: root.bottomInset
        clip: root.clipBody

        Item {
            id: resultPlace
            x: root.criteriaOpen ? criteriaPlace.width : 0
            y: root.titleAcross ? 0 : titlePlace.height
            width: parent.width - x - (root.detailOpen ? detailPlace.width : 0)
            height: parent.height - y
        }
        Item {
            id: criteriaPlace
            width: root.criteriaWidth
            height: parent.height
        }
        Item {
            id: detailPlace
            x: parent.width - width
            width: root.detailWidth
            height: parent.height
        }
    }
}
