// Wide paths to the file system's narrow form.

#include "WidePath.h"

#include <cstdint>

bool WideToUtf8(const wchar_t* w, size_t n, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = uint32_t(w[i]);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6), out += char(0x80 | (c & 63));
        } else if (c < 0x10000) {
            if (c >= 0xD800 && c < 0xE000)
                return false;
            out += char(0xE0 | c >> 12), out += char(0x80 | ((c >> 6) & 63)), out += char(0x80 | (c & 63));
        } else if (c < 0x110000) {
            out += char(0xF0 | c >> 18), out += char(0x80 | ((c >> 12) & 63));
            out += char(0x80 | ((c >> 6) & 63)), out += char(0x80 | (c & 63));
        } else {
            return false;
        }
    }
    return true;
}

