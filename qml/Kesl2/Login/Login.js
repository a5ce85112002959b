.import "../js/Logger.js" as Logger

// The sign-in's script library: the stored last sign-in (kept by the client-settings plug-in), the
// call that connects, and the failure texts. Nothing here writes a password to a log.

// Plug-in property of each record key.
var storedKeys = {
    ip: "lastLoginIP",
    port: "lastLoginPort",
    username: "lastLoginUser",
    AD: "lastLoginADChecked",
    localstation: "lastLoginLocalChecked",
    autoLogin: "lastLoginAutoChecked",
    password: "lastLoginPass",
    passwordHashed: "lastLoginPasswordHashed"
}

var defaultPort = 4433
// reasons of framework.messengerAuthenticationFailed
var invalidUserOrPass = 0
var timeout = 2
var others = 5

function _settings() {
    if (typeof uifEnv === "undefined" || typeof ClientSettingsPlugin === "undefined" || ClientSettingsPlugin === null)
        return null
    return ClientSettingsPlugin
}

// The stored sign-in as a record; empty without the client-settings plug-in.
function readLoginInfo() {
    var s = _settings()
    var record = {}
    if (!s)
        return record
    for (var key in storedKeys)
        record[key] = s[storedKeys[key]]
    return record
}

// Whether a record holds nothing worth refilling the form with.
function isEmptyRecord(record) {
    if (!record)
        return true
    return !record.ip && !record.port && !record.username && !record.localstation && !record.autoLogin
}

function saveLoginInfo(LocalChecked, ADChecked, ip, port, user, autoLogin, pass, passwordHashed) {
    var s = _settings()
    if (!s)
        return false
    s.lastLoginLocalChecked = !!LocalChecked
    s.lastLoginADChecked = !!ADChecked
    s.lastLoginIP = ip === undefined || ip === null ? "" : String(ip)
    s.lastLoginPort = port === undefined || port === null ? "" : String(port)
    s.lastLoginUser = user === undefined || user === null ? "" : String(user)
    s.lastLoginAutoChecked = !!autoLogin
    s.lastLoginPass = pass === undefined || pass === null ? "" : String(pass)
    s.lastLoginPasswordHashed = !!passwordHashed
    return true
}

// "name@domain" becomes "domain\name" (a directory account in the server's form); anything else,
// including a name with two at signs, is sent as typed.
function translateADAccount(user) {
    var s = user === undefined || user === null ? "" : String(user)
    var parts = s.split("@")
    if (parts.length === 2 && parts[0] !== "" && parts[1] !== "")
        return parts[1] + "\\" + parts[0]
    return s
}

// The port to connect to: the default one for an empty text.
function portNumber(port) {
    var t = port === undefined || port === null ? "" : String(port).trim()
    return t === "" ? defaultPort : parseInt(t, 10)
}

// Whether a port text may be used: empty (the default port) or a whole number from 1 to 65535.
function isValidPort(port) {
    var t = port === undefined || port === null ? "" : String(port)
    if (t === "")
        return true
    if (!/^\d+$/.test(t))
        return false
    var n = parseInt(t, 10)
    return n >= 1 && n <= 65535
}

// What a port box that breaks isValidPort says.
function portRuleText() {
    return qsTr("Only numbers are allowed: 1-65535")
}

function login(localStation, ip, port, user, password, adAccount, passwordHashed) {
    if (typeof framework === "undefined" || framework === null)
        return false
    var host = localStation ? "127.0.0.1" : String(ip)
    var result = framework.startMessenger(host, portNumber(port), translateADAccount(user), String(password),
                                          adAccount ? "ad" : "basic", !!passwordHashed)
    Logger.info("startMessenger result: " + result)
    return result
}

function authFailed(msgrAuthFailCode) {
    return msgrAuthFailCode === invalidUserOrPass
}

function getAuthFailedMsg(msgrAuthFailCode) {
    switch (msgrAuthFailCode) {
    case invalidUserOrPass: return qsTr("Failed to verify user name and password")
    case timeout: return qsTr("Failed to connect to server")
    case others: return qsTr("Failed to authorize")
    default:
        Logger.trace("Non auth failed " + msgrAuthFailCode)
        return ""
    }
}

function networkFailed(msgrSocketErrCode) {
    return msgrSocketErrCode !== -1
}

function getConnectFailedMsg(msgrSocketErrCode) {
    Logger.trace("Failed to connect to server, code:" + msgrSocketErrCode)
    return qsTr("Failed to connect to server")
}

// The password as the stored record keeps it: never the typed text, always the host's hash of it
// (SHA-256, lower-case hexadecimal, what the link sends with "passwordHashed"). A password that is
// already that hash is kept as it is.
function storedPassword(password, alreadyHashed) {
    var p = password === undefined || password === null ? "" : String(password)
    if (p === "" || alreadyHashed)
        return p
    return sha256Hex(p)
}

// SHA-256 of the UTF-8 bytes of a text, as 64 lower-case hexadecimal digits.
function sha256Hex(text) {
    var bytes = _utf8(String(text))
    var k = [
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2
    ]
    var h = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19]
    var bitLength = bytes.length * 8
    bytes.push(0x80)
    while (bytes.length % 64 !== 56)
        bytes.push(0)
    // the length as a 64-bit big-endian number (texts here are far below 2^32 bits)
    bytes.push(0, 0, 0, 0, (bitLength >>> 24) & 0xff, (bitLength >>> 16) & 0xff, (bitLength >>> 8) & 0xff,
               bitLength & 0xff)
    var w = new Array(64)
    function rotr(x, n) { return (x >>> n) | (x << (32 - n)) }
    for (var off = 0; off < bytes.length; off += 64) {
        for (var i = 0; i < 16; ++i)
            w[i] = (bytes[off + 4 * i] << 24) | (bytes[off + 4 * i + 1] << 16) | (bytes[off + 4 * i + 2] << 8)
                    | bytes[off + 4 * i + 3]
        for (i = 16; i < 64; ++i) {
            var s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >>> 3)
            var s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >>> 10)
            w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0
        }
        var a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7]
        for (i = 0; i < 64; ++i) {
            var t1 = (hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i]) | 0
            var t2 = ((rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c))) | 0
            hh = g; g = f; f = e; e = (d + t1) | 0
            d = c; c = b; b = a; a = (t1 + t2) | 0
        }
        h[0] = (h[0] + a) | 0; h[1] = (h[1] + b) | 0; h[2] = (h[2] + c) | 0; h[3] = (h[3] + d) | 0
        h[4] = (h[4] + e) | 0; h[5] = (h[5] + f) | 0; h[6] = (h[6] + g) | 0; h[7] = (h[7] + hh) | 0
    }
    var out = ""
    for (i = 0; i < 8; ++i)
        out += ("00000000" + (h[i] >>> 0).toString(16)).slice(-8)
    return out
}

function _utf8(s) {
    var out = []
    for (var i = 0; i < s.length; ++i) {
        var c = s.charCodeAt(i)
        if (c >= 0xd800 && c <= 0xdbff && i + 1 < s.length) {
            var lo = s.charCodeAt(i + 1)
            if (lo >= 0xdc00 && lo <= 0xdfff) {
                c = 0x10000 + ((c - 0xd800) << 10) + (lo - 0xdc00)
                ++i
            }
        }
        if (c < 0x80) {
            out.push(c)
        } else if (c < 0x800) {
            out.push(0xc0 | (c >> 6), 0x80 | (c & 0x3f))
        } else if (c < 0x10000) {
            out.push(0xe0 | (c >> 12), 0x80 | ((c >> 6) & 0x3f), 0x80 | (c & 0x3f))
        } else {
            out.push(0xf0 | (c >> 18), 0x80 | ((c >> 12) & 0x3f), 0x80 | ((c >> 6) & 0x3f), 0x80 | (c & 0x3f))
        }
    }
    return out
}
