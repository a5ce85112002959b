// The version text shown on the sign-in page, the about panel and the settings hub.

// "v2.0.0+1a2b3c4d (64-bit)": the program's own version (the host sets it from the build, with the
// commit of a checkout), else the client-settings plug-in's.
function getVersion(clientSettingsPlugin) {
    var arch = (typeof framework !== "undefined" && framework !== null) ? framework.arch : "x64"
    var bits = arch === "x86" ? "(32-bit)" : "(64-bit)"
    var v = Qt.application.version || (clientSettingsPlugin ? clientSettingsPlugin.kesl2Version : "")
    return "v%1 %2".arg(v).arg(bits)
}
