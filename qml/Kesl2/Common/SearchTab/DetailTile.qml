import QtQuick 2.15
import "../ViewCell"

// The tile in which a search tab's detail panel plays a result: one camera, no merged border and
// none of the live view's cell controls (play type, thumbnails, smart search, bookmark collection).
// What it shows over the picture is the panel's (displayOptions).
//   DetailTile { objectName: "galleryViewCell"; displayOptions: [["status", "serverTime"], []] }
LayoutPanelViewCell {
    isSingleView: true
    hideMergedBorder: true
    playTypeCtrlVisible: false
    showThumbnailCtrl: false
    showSmartSearch: false
    showBookmarkCollectionButton: false
}
