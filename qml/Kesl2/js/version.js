// The version text shown on the sign-in page, the about panel and the settings hub.

function getVersion(clientSettingsPlugin) {
    var arch = (typeof framework !== "undefined" && framework !== null) ? framework.arch : "x64"
    var bits = arch === "x86" ? "(32-bit)" : "(64-bit)"
    var v = clientSettingsPlugin ? clientSettingsPlugin.kesl2Version : ""
    return "v%1 %2".arg(v).arg(bits)
}
