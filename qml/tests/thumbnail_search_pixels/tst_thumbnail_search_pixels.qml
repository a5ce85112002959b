import QtQuick 2.15
import QtTest 1.2
import "../thumbnail_search"
import "../common/Pixels.js" as Pixels

// The thumbnail search as drawn: the grid at five per row with placeholders after the recording's
// end, the selected cell's frame, a hovered cell with its buttons and preview, the zoom-out button
// and the player with its thumbnail marks.
ThumbnailTestCase {
    id: tc
    name: "ThumbnailSearchPixels"

    function grab(name) {
        var image = grabImage(tc)
        if (name)
            image.save(benchControl.screenshotPath(name))
        return image
    }
    // a point of the placeholder clear of its icon
    function placeholderPoint(c) {
        var box = findChild(c, "noRecordSnapshot")
        return box.mapToItem(c, 6, 6)
    }

    function test_grid_with_placeholders_and_selection() {
        // a minute apart from 10:05: five recorded pictures (the camera's clip), then placeholders
        useClips()
        var s = openSearch(at("10:05:00"))
        compare(grid(s).cellsPerRow, 5)
        var first = cell(s, 0), empty = cell(s, 7)
        var p = centreOf(first.cover)
        hold = true
        mouseClick(tc, p.x, p.y)
        mouseMove(tc, p.x, 5)
        mouseMove(tc, 5, 5)
        tryCompare(first.cover, "pointerOn", false)
        benchControl.waitForFrame(grid(s))
        var image = grab("thumbnail_grid")
        var q = placeholderPoint(empty)
        var m = Pixels.mismatch(image, tc, empty, q.x, q.y, "#24272a", 3)
        verify(m === "", "the placeholder's colour " + m)
        verify(Pixels.anyNear(image, tc, findChild(empty, "noRecordIcon"), 0, 0, 42, 42,
                              Pixels.pixelOf(image, tc, findChild(empty, "noRecordIcon"), 21, 21), 0))
        // a recorded cell shows its picture, not the placeholder
        verify(Pixels.mismatch(image, tc, first.picture, 10, 10, "#24272a", 12) !== "", "a picture in the first cell")
        // the clip's colour, away from the frame number drawn at its top left
        m = Pixels.mismatch(image, tc, first.picture, first.picture.width * 3 / 4, first.picture.height * 3 / 4,
                            "#c83c28", 12)
        verify(m === "", "the clip's picture in the first cell " + m)
        // the selected cell's 2-px frame in the global colour
        var frame = findChild(first, "selectionFrame")
        verify(frame.visible)
        m = Pixels.mismatch(image, tc, frame, 0.5, frame.height / 2, grid(s).globalColor, 6)
        verify(m === "", "the frame's left edge " + m)
        m = Pixels.mismatch(image, tc, frame, frame.width / 2, 1.5, grid(s).globalColor, 6)
        verify(m === "", "the frame's top edge " + m)
        // the unselected cell has none
        verify(Pixels.mismatch(image, tc, findChild(empty, "selectionFrame"), 0.5, 20, grid(s).globalColor, 30) !== "")
    }

    function test_hovered_cell_with_buttons_and_preview() {
        var s = openRange(at("10:00:00"), at("10:10:00"))
        var c = cell(s, 12)
        var cover = c.cover
        var at0 = cover.mapToItem(tc, cover.width * 0.9, cover.height / 2)
        mouseMove(tc, at0.x, at0.y)
        tryVerify(function () { return cover.preview !== null && cover.preview.showing })
        tryVerify(function () { return cover.strip !== null })
        tryCompare(cover.strip, "y", cover.height - 10)
        var sp = cover.strip.mapToItem(tc, cover.strip.width / 2, 5)
        mouseMove(tc, sp.x, sp.y)
        tryCompare(cover.strip, "y", cover.height - 40)
        benchControl.waitForFrame(cover)
        var image = grab("thumbnail_hover")
        // the play button: "#99000000" over the picture darkens it
        var play = findChild(cover.strip, "playButton")
        var under = Pixels.pixelOf(image, tc, cover, 4, 4)
        var on = Pixels.pixelOf(image, tc, play, 2, 20)
        verify(Pixels.channels(on)[0] + Pixels.channels(on)[1] + Pixels.channels(on)[2]
               < Pixels.channels(under)[0] + Pixels.channels(under)[1] + Pixels.channels(under)[2],
               "the button darkens the picture: " + on + " over " + under)
    }

    function test_zoom_out_button_and_player_marks() {
        var s = openRange(at("10:00:00"), at("10:10:00"))
        var panel = s.searchPanel
        verify(panel.zoomIn(at("10:03:00"), at("10:03:06")))
        filled(s)
        tryCompare(panel.controlBar.dateTime.startFlash, "running", false)
        benchControl.waitForFrame(panel.zoomOutButton)
        var image = grab("thumbnail_zoom_out")
        verify(panel.zoomOutButton.visible)
        verify(Pixels.anyNear(image, tc, panel.zoomOutButton, 4, 4, 24, 24, "#ffffff", 60), "the zoom-out icon")
        // the player over the grid, its timeline marking the snapshot times
        verify(view(s).playAt(3))
        var player = s.playPanel
        tryCompare(player, "visible", true)
        tryCompare(player.timelinePanel, "y", player.height - player.timelinePanel.height)
        var marks = findChild(player.timelinePanel, "thumbnailMarks")
        verify(marks)
        var icons = []
        for (var i = 0; i < 4; ++i)
            icons.push(findChild(marks, "thumbnailIcon"))
        verify(icons[0] !== null, "a mark's icon")
        advance(200)
        benchControl.waitForFrame(player)
        image = grab("thumbnail_player")
        verify(Pixels.anyNear(image, tc, icons[0], 0, 0, icons[0].width, icons[0].height, "#ffffff", 80),
               "a drawn thumbnail mark")
    }
}
