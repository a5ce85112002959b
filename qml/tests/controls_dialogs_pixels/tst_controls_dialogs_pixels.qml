import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvComboBox"
import "qrc:/Kesl2/KorvQuick/KvCheckBox"
import "qrc:/Kesl2/KorvQuick/KvSlider"
import "qrc:/Kesl2/KorvQuick/KvTabView"
import "qrc:/Kesl2/KorvQuick/KvRightClickMenu"
import "qrc:/Kesl2/Common/CheckBox"
import "qrc:/Kesl2/Common/Switch"
import "qrc:/Kesl2/Common/RadioButtonList"
import "qrc:/Kesl2/Common/MessageBox"
import "qrc:/Kesl2/Common/NotificationBox"
import "qrc:/Kesl2/Common/DialogBox"

// Screenshots of the drop-downs, small controls and a context menu with an open sub-menu in one
// scene, and of the message, notification and dialog windows one by one.
TestCase {
    id: tc
    name: "ControlsDialogsPixels"
    width: 900
    height: 560
    visible: true
    when: windowShown

    Rectangle {
        id: scene
        width: 900
        height: 560
        color: "#1e2124"

        KvComboBox { id: combo; x: 20; y: 20; host: scene }
        KvComboBoxMultiSelection { id: multi; x: 260; y: 20; host: scene }
        Column {
            x: 20
            y: 260
            spacing: 12
            KvCheckBox { text: "Unchecked" }
            KvCheckBox { text: "Checked"; checked: true }
            CheckBox { text: "Apply to all views"; checked: true }
            KvStringSlider { width: 200; stringList: ["Low", "Mid", "High"]; value: 1 }
            KvSlider { width: 200; minimumValue: 0; maximumValue: 10; value: 7 }
            Switch { checked: true }
        }
        RadioButtonList { x: 260; y: 260; options: [{ type: "a", text: "Live" }, { type: "b", text: "Playback" }]; currentType: "b" }
        RadioButtonList {
            id: vertical
            x: 260
            y: 300
            options: [{ type: "a", text: "Hour" }, { type: "b", text: "Day" }, { type: "c", text: "Week" }]
            currentType: "a"
            Component.onCompleted: setVertical()
        }
        KvTabView { x: 260; y: 420; width: 300; height: 40; tabNamelist: ["Live", "Playback", "Settings"]; currentTabIdx: 1 }
        KvRightClickMenu {
            id: menu
            x: 470
            y: 20
            menuModel: [
                OptionElement { text: "Open" },
                OptionElement { text: "Show names"; toggled: true; hasCheckBox: true; checked: true; hintText: "Ctrl+N" },
                OptionElement { isSeparationLine: true },
                OptionElement { text: "Remove"; enabled: false },
                OptionElement { text: "Layouts"; hasSubMenu: true }
            ]
            onOpenSubMenu: subMenu.visible = true
        }
        KvRightClickMenu {
            id: subMenu
            visible: false
            x: menu.x + menu.width
            y: menu.y + menu.getListItemPos(4).y
            minWidth: 160
            menuModel: [OptionElement { text: "1 x 1" }, OptionElement { text: "2 x 2" }]
        }
    }

    Component { id: msgComponent; MessageBox { slideDuration: 0; warning: true } }
    Component { id: notifyComponent; NotificationBox { slideDuration: 0 } }
    Component { id: durationComponent; RotateDurationDialogBox { slideDuration: 0 } }
    Component { id: replaceComponent; ViewReplacementDialogBox { slideDuration: 0 } }
    Component { id: saveComponent; ViewSaveDialogBox { slideDuration: 0 } }

    function channels(c) {
        return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)]
    }
    function near(c, expected, step) {
        var a = channels(c), e = channels(Qt.lighter(expected, 1.0))
        for (var i = 0; i < 3; ++i)
            if (Math.abs(a[i] - e[i]) > step)
                return false
        return true
    }
    function rows(n) {
        var items = []
        for (var i = 0; i < n; ++i)
            items.push({ idRole: String(i), nameRole: "Camera " + i })
        return modelFixture.build({ kind: "plain", items: items })
    }

    function test_controls_scene() {
        combo.dropList.model = rows(12)
        combo.dropList.setSelectIDList(["3"])
        multi.dropList.model = rows(4)
        multi.selectAllItem()
        compare(multi.txtInfo.text, "All")
        combo.forceActiveFocus()
        combo.opened = true
        tryVerify(function () { return combo.dropList.listInfo.itemAtIndex(3) !== null })
        keyClick(Qt.Key_Down)   // the highlight moves on; the selected row keeps only its own colour
        compare(combo.highlightRow, 4)
        mouseMove(menu.getListItem(4), 40, 10)
        tryVerify(function () { return subMenu.visible }, 3000)
        benchControl.waitForFrame(scene)
        var img = grabImage(scene)
        img.save(benchControl.screenshotPath("controls_combo_menu"))
        var at = function (item, x, y) {
            var p = item.mapToItem(scene, x, y)
            return img.pixel(p.x, p.y)
        }
        var selectedRow = combo.dropList.listInfo.itemAtIndex(3)
        verify(near(at(selectedRow, 150, 4), "#3498db", 6), at(selectedRow, 150, 4))
        verify(near(at(menu, 5, 5), "#f6f6f6", 4), at(menu, 5, 5))
        verify(near(at(subMenu, 5, 5), "#f6f6f6", 4), at(subMenu, 5, 5))
        combo.opened = false
        multi.forceActiveFocus()
        multi.opened = true
        tryVerify(function () { return multi.dropList.listInfo.headerItem !== null })
        benchControl.waitForFrame(scene)
        img = grabImage(scene)
        img.save(benchControl.screenshotPath("multi_selection_all"))
        var header = multi.dropList.listInfo.headerItem
        verify(near(at(header, 150, 4), "#3498db", 6), at(header, 150, 4))
        multi.opened = false
    }

    function shoot(win, name) {
        tryVerify(function () { return win.visible })
        benchControl.waitForFrame(win.contentItem)
        var img = grabImage(win.contentItem)
        img.save(benchControl.screenshotPath(name))
        verify(img.width === win.width && img.height === win.height, img.width + "x" + img.height)
        return img
    }

    function test_sub_windows() {
        var msg = createTemporaryObject(msgComponent, tc)
        msg.messageTxtInfo.text = "The recording disk is almost full. Restart the system now?"
        msg.open()
        var img = shoot(msg, "message_box_warning")
        var p = msg.warningImgInfo.mapToItem(msg.contentItem, msg.warningImgInfo.width / 2, msg.warningImgInfo.height / 2)
        verify(!near(img.pixel(p.x, p.y), msg.color, 8), "the warning icon is drawn")
        msg.visible = false

        var note = createTemporaryObject(notifyComponent, tc, { title: "Export", notificationType: 1 })
        note.notificationTextInfo.text = "The clip was exported."
        note.open()
        shoot(note, "notification_box")
        note.visible = false

        var duration = createTemporaryObject(durationComponent, tc)
        duration.open()
        shoot(duration, "rotate_duration_dialog")
        duration.visible = false

        var replace = createTemporaryObject(replaceComponent, tc, { sourceModel: rows(5) })
        replace.init("2")
        replace.open()
        shoot(replace, "view_replacement_dialog")
        replace.visible = false

        var save = createTemporaryObject(saveComponent, tc)
        save.open()
        save.viewName = "Lobby"
        save.showWarning("-1")
        verify(findChild(save, "dialogWarningTip").visible)
        shoot(save, "view_save_dialog_warning")
        save.visible = false
    }
}
