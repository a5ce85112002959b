import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/GoogleMap"

// The page shown instead of the map when the provider refuses it, and the dialog that stores the
// provider's key.
TestCase {
    id: tc
    name: "ErrorPageAndKeyDialog"
    width: 640
    height: 400
    visible: true
    when: windowShown

    Component { id: pageComponent; ErrorPage { width: 600; height: 360 } }
    Component { id: dialogComponent; APIKeySettingDialog { slideDuration: 0 } }
    Component { id: handlerComponent; ErrorHandler {} }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        benchControl.resetFake("EMapPlugin")
        benchControl.clearOpenedUrls()
    }

    function test_messages_data() {
        var keyHint = " Set up API key on Settings > E-Map > Google Map."
        return [
            { tag: "invalid key", show: "showInvalidKeyMessage", message: "Invalid Google Map API key.",
              shown: "Invalid Google Map API key." + keyHint, keyButton: true },
            { tag: "over quota", show: "showOverQuotaMessage", message: "Maximum request quota for this API is reached.",
              shown: "Maximum request quota for this API is reached." + keyHint, keyButton: true },
            // no key mends a provider out of reach: nothing points to the key's settings
            { tag: "script out of reach", show: "showScriptFailedMessage",
              argument: "https://maps.googleapis.com/maps/api/js",
              message: "The map script could not be loaded from maps.googleapis.com. The online map needs its "
                       + "provider, Google Maps, to be reachable from this computer.",
              shown: "The map script could not be loaded from maps.googleapis.com. The online map needs its "
                     + "provider, Google Maps, to be reachable from this computer.", keyButton: false }
        ]
    }
    function test_messages(data) {
        var page = createTemporaryObject(pageComponent, tc)
        verify(!page.visible)
        page[data.show](data.argument)
        verify(page.visible)
        compare(findChild(page, "errorPageTitle").text, "Google Map is not available")
        var message = findChild(page, "errorPageMessage")
        compare(message.text, data.shown)
        verify(!findChild(page, "errorPageConfigButton").visible)
        verify(!findChild(page, "errorPageWarningIcon").visible)

        page.settingMode = true
        compare(message.text, data.message)
        var button = findChild(page, "errorPageConfigButton")
        compare(button.visible, data.keyButton)
        verify(findChild(page, "errorPageWarningIcon").visible)
        if (!data.keyButton)
            return
        var clicked = createTemporaryObject(spyComponent, tc, { target: page, signalName: "configButtonClicked" })
        benchControl.waitForFrame(page)
        mouseClick(button)
        compare(clicked.count, 1)
    }

    function test_handler_runs_each_action_once() {
        var fired = []
        var handler = createTemporaryObject(handlerComponent, tc, {
            errorActionModel: [{ message: "request quota", action: function () { fired.push("quota") } }]
        })
        verify(!handler.run("Some other message"))
        verify(handler.run("You have exceeded your request quota for this API."))
        verify(!handler.run("You have exceeded your request quota for this API."))
        compare(fired, ["quota"])
        compare(handler.errorActionModel.length, 0)
    }

    function test_key_dialog_applies_with_enter() {
        var dlg = createTemporaryObject(dialogComponent, tc)
        dlg.open()
        tryVerify(function () { return dlg.active })
        compare(dlg.title, "Google Map Settings")
        compare(findChild(dlg.contentItem, "apiKeyLabel").text, "Google Map API Key")
        var input = dlg.keyInput
        compare(input.text, "")
        verify(!dlg.actionBtnEnabled, "Apply is disabled while the box is empty")
        tryVerify(function () { return input.textInputActiveFocus })
        keyClick(Qt.Key_Return)
        compare(EMapPlugin.callsOf("saveGoogleAPIKey").length, 0)
        var key = "AIza-k3y"
        for (var i = 0; i < key.length; ++i)
            keyClick(key.charAt(i))
        verify(dlg.actionBtnEnabled)
        keyClick(Qt.Key_Return)
        compare(EMapPlugin.callsOf("saveGoogleAPIKey").map(function (c) { return c.args[0] }), [key])
        verify(!dlg.visible)

        dlg.open()
        compare(input.text, "", "the box is emptied on opening")
    }

    function test_key_help_link_opens_the_browser() {
        var dlg = createTemporaryObject(dialogComponent, tc)
        dlg.open()
        tryVerify(function () { return dlg.active })
        var link = findChild(dlg.contentItem, "apiKeyHelpLink")
        benchControl.waitForFrame(link)
        mouseClick(link, link.width / 2, link.height / 2)
        compare(benchControl.openedUrls(), [dlg.keyHelpUrl])
    }
}
