// The lists of a PRAXLogFilter document: numbers and ranges, or names, separated by commas. No
// dependency beyond the standard library, so that the list tests can compile it in.
#include "LogTools.h"

#include <string.h>

#include <string>

using praxlog::XmlIsBlank;

namespace {

// Turns the text of a filter list into a filter set. SplitList cuts the text into tokens and
// passes each with its index to a callback: for numbers, NumberToken writes a range with both ends
// included; for names, the token is copied. The first error ends the walk and is returned. Both
// parsers switch the set off before they start and give it its count and mode only after the whole
// list was accepted.
const size_t kTokenMax = 2047;

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The character must already have passed the digit test. Setting bit 0x20 folds capitals to small
// letters, so "B" and "b" both give 11.
unsigned DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    return static_cast<unsigned>((c | 0x20) - 'a' + 10);
}

} // namespace

// Reads digits from p on and leaves p at the first other character; false when there was none. A
// value past the limit sticks at largest + 1, so long input cannot wrap round into range: with
// largest 255, "3000" goes 3, 30, 256, 256. The caller has to test for value > largest.
bool LogFilter_Digits(const std::string& s, size_t& p, bool hex, uint64_t largest, uint64_t& value)
{
    size_t start = p;
    value = 0;
    for (; p < s.size() && (hex ? IsHexDigit(s[p]) : (s[p] >= '0' && s[p] <= '9')); ++p) {
        value = value * (hex ? 16 : 10) + DigitValue(s[p]);
        if (value > largest)
            value = largest + 1;
    }
    return p > start;
}

namespace {

// One number token: A, A-B or A-, hexadecimal after a leading "x".
int32_t NumberToken(const std::string& token, uint64_t largest, uint32_t range[2])
{
    if (token[0] == '-')
        return LT_ERR_FILTER_TOKEN;
    size_t p = 0;
    bool hex = token[0] == 'x' || token[0] == 'X';
    if (hex)
        ++p;
    uint64_t a = 0, b;
    if (!LogFilter_Digits(token, p, hex, largest, a) && !hex)
        return LT_ERR_FILTER_TOKEN;   // a single "x" is 0
    if (p == token.size()) {
        b = a;
    } else if (token[p] == '-') {
        ++p;
        if (p == token.size()) {
            b = largest;
        } else {
            // The "x" may be repeated after the dash but need not be: "x10-1F" and "x10-x1F" both
            // give 16 to 31.
            bool repeated = hex && (token[p] == 'x' || token[p] == 'X');
            if (repeated)
                ++p;
            if (!LogFilter_Digits(token, p, hex, largest, b) || p != token.size())
                return LT_ERR_FILTER_TOKEN;
        }
    } else {
        return LT_ERR_FILTER_TOKEN;
    }
    if (a > largest || b > largest || a > b)
        return LT_ERR_FILTER_RANGE;
    range[0] = static_cast<uint32_t>(a);
    range[1] = static_cast<uint32_t>(b);
    return LT_OK;
}

// Splits a list at commas, skipping blanks and XML comments before a token and the blanks after
// it; calls `take(token)` for each non-empty one, at most 255.
template <typename Take>
int32_t SplitList(const std::string& list, Take take)
{
    size_t pos = 0;
    uint32_t count = 0;
    for (;;) {
        for (;;) {
            while (pos < list.size() && XmlIsBlank(list[pos]))
                ++pos;
            // A comment is skipped before the comma is searched for, so commas inside it do not
            // split the list. One that is never closed swallows the rest.
            if (list.compare(pos, 4, "<!--") != 0)
                break;
            size_t close = list.find("-->", pos + 4);
            pos = close == std::string::npos ? list.size() : close + 3;
        }
        size_t end = list.find(',', pos);
        if (end == std::string::npos)
            end = list.size();
        size_t tokenEnd = end;
        while (tokenEnd > pos && XmlIsBlank(list[tokenEnd - 1]))
            --tokenEnd;
        if (tokenEnd > pos) {
            // Tested before the callback runs, so the index it gets stays below
            // LT_FILTER_TOKENS_MAX. Empty pieces do not count: "1,,2" holds two tokens.
            if (count == LT_FILTER_TOKENS_MAX)
                return LT_ERR_FILTER_TOO_MANY;
            size_t n = tokenEnd - pos < kTokenMax ? tokenEnd - pos : kTokenMax;
            int32_t rc = take(list.substr(pos, n), count);
            if (rc != LT_OK)
                return rc;
            ++count;
        }
        if (end >= list.size())
            return LT_OK;
        pos = end + 1;
    }
}

} // namespace

// After an error the set stays off with count 0, though ranges may already hold the tokens read
// before it. An empty list also leaves it off, whatever mode was asked for.
int32_t LogFilter_ParseNumbers(const std::string& list, uint64_t largest, uint8_t mode, tFilterSet& set)
{
    set.mode = LT_FILTER_OFF;
    set.count = 0;
    uint32_t count = 0;
    int32_t rc = SplitList(list, [&](const std::string& token, uint32_t index) {
        count = index + 1;
        return NumberToken(token, largest, set.ranges[index]);
    });
    if (rc != LT_OK)
        return rc;
    set.count = count;
    set.mode = count ? mode : LT_FILTER_OFF;
    return LT_OK;
}

int32_t LogFilter_ParseNames(const std::string& list, uint8_t mode, tFilterSetNL& set)
{
    set.mode = LT_FILTER_OFF;
    set.count = 0;
    uint32_t count = 0;
    int32_t rc = SplitList(list, [&](const std::string& token, uint32_t index) {
        // Longer names are cut, not refused; the NUL goes behind the last character kept, so an
        // entry needs LT_FILTER_NAME_MAX + 1 bytes.
        size_t n = token.size() < LT_FILTER_NAME_MAX ? token.size() : LT_FILTER_NAME_MAX;
        memcpy(set.names[index], token.data(), n);
        set.names[index][n] = '\0';
        count = index + 1;
        return LT_OK;
    });
    if (rc != LT_OK)
        return rc;
    set.count = count;
    set.mode = count ? mode : LT_FILTER_OFF;
    return LT_OK;
}

