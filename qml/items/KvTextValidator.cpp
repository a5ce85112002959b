#include "KvTextValidator.h"

namespace {

// KvInputBoxStyle's e-mail patterns as the engine gets them from QML. The list's domain labels may
// start with a capital; the single address's labels before the last may not.
const QString kAddressPattern = QStringLiteral(
    R"([\w!#$%'*+\/=?^`{|}~-]+(?:\.[\w!#$%'*+\/=?^`{|}~-]+)*@(?:[a-z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?\.)+[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?)");
const QString kAddressListPattern = QStringLiteral(
    R"((?:[\w!#$%'*+\/=?^`{|}~-]+(?:\.[\w!#$%'*+\/=?^`{|}~-]+)*@(?:[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?\.)+[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?;)*(?:[\w!#$%'*+\/=?^`{|}~-]+(?:\.[\w!#$%'*+\/=?^`{|}~-]+)*@(?:[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?\.)+[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?)?)");

// What a character is to the scanner.
enum Kind : unsigned char {
    Other,   // in no class of the patterns
    Local,   // only in the name before '@' (\w beyond ASCII letters and digits, and !#$%'*+/=?^`{|}~)
    Lower,   // a-z, 0-9: anywhere, and first of any domain label
    Upper,   // A-Z: in names, inside domain labels, and first of the last label only (a single address)
    Hyphen,  // in names and inside domain labels
    Dot,
    At,
    Semicolon,
};

// \w is what the engine says it is: a letter or number, a mark, or '_'.
bool isWord(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

struct AsciiKinds
{
    Kind kind[128];
    AsciiKinds()
    {
        for (int u = 0; u < 128; ++u) {
            const QChar c(u);
            Kind k = Other;
            if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
                k = Lower;
            else if (u >= 'A' && u <= 'Z')
                k = Upper;
            else if (u == '-')
                k = Hyphen;
            else if (u == '.')
                k = Dot;
            else if (u == '@')
                k = At;
            else if (u == ';')
                k = Semicolon;
            else if (isWord(c) || QByteArrayLiteral("!#$%'*+/=?^`{|}~").contains(char(u)))
                k = Local;
            kind[u] = k;
        }
    }
};

Kind kindOf(QChar c)
{
    static const AsciiKinds ascii;
    const ushort u = c.unicode();
    if (u < 128)
        return ascii.kind[u];
    return isWord(c) ? Local : Other;
}

enum Place : unsigned char {
    Start,       // nothing of this address yet
    Name,        // in a part of the name
    NameDot,     // after a '.' of the name
    AfterAt,     // after '@'
    First,       // in the first domain label (a '.' must follow it)
    FirstHyphen, // the same, after a '-'
    LabelStart,  // after a '.' of the domain
    Label,       // in a later domain label
    LabelHyphen,
    Last,        // in a label begun with a capital: the last one (single address)
    LastHyphen,
    Dead,
};

Place step(Place s, Kind k, bool list)
{
    const bool alnum = k == Lower || k == Upper;
    switch (s) {
    case Start:
    case NameDot:
        return k == Local || alnum || k == Hyphen ? Name : Dead;
    case Name:
        if (k == Local || alnum || k == Hyphen)
            return Name;
        return k == Dot ? NameDot : k == At ? AfterAt : Dead;
    case AfterAt:
        return k == Lower || (list && k == Upper) ? First : Dead;
    case First:
    case FirstHyphen:
        if (alnum)
            return First;
        if (k == Hyphen)
            return FirstHyphen;
        return s == First && k == Dot ? LabelStart : Dead;
    case LabelStart:
        return k == Lower || (list && k == Upper) ? Label : k == Upper ? Last : Dead;
    case Label:
    case LabelHyphen:
        if (alnum)
            return Label;
        if (k == Hyphen)
            return LabelHyphen;
        if (s == Label && k == Dot)
            return LabelStart;
        return s == Label && list && k == Semicolon ? Start : Dead;
    case Last:
    case LastHyphen:
        return alnum ? Last : k == Hyphen ? LastHyphen : Dead;
    case Dead:
        break;
    }
    return Dead;
}

}  // namespace

KvTextValidator::KvTextValidator(QObject *parent) : QRegExpValidator(parent)
{
    connect(this, &QRegExpValidator::regExpChanged, this, &KvTextValidator::choose);
}

void KvTextValidator::choose()
{
    const QRegExp &rx = regExp();
    m_form = Form::Pattern;
    if (rx.patternSyntax() != QRegExp::RegExp2 || rx.caseSensitivity() != Qt::CaseSensitive || rx.isMinimal())
        return;
    if (rx.pattern() == kAddressPattern)
        m_form = Form::Address;
    else if (rx.pattern() == kAddressListPattern)
        m_form = Form::AddressList;
}

QValidator::State KvTextValidator::validate(QString &input, int &pos) const
{
    if (m_form == Form::Pattern)
        return QRegExpValidator::validate(input, pos);
    const bool list = m_form == Form::AddressList;
    Place s = Start;
    for (const QChar c : qAsConst(input)) {
        s = step(s, kindOf(c), list);
        if (s == Dead) {
            pos = input.size();
            return Invalid;
        }
    }
    const bool complete = list ? s == Start || s == Label : s == Label || s == Last;
    return complete ? Acceptable : Intermediate;
}
