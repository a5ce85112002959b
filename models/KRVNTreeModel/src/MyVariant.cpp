#include "MyVariant.h"

#include <QJSEngine>
#include <QMetaObject>
#include <QMetaMethod>
#include <QStringView>
#include <algorithm>

#include "KRVNTreeItem.h"
#include "ValueOrder.h"

using KeslValueOrder::Order;

MyVariant::MyVariant(const QVariant& value) : value(value) {}

MyVariant::MyVariant(const QVariant& value, bool ascending, KRVNLessThan lessThan)
    : value(value), ascending(ascending), lessThan(std::move(lessThan))
{
}

MyVariant::MyVariant(const QVariant& value, bool ascending, QObject* qmlObject, const QString& functionName)
    : value(value), ascending(ascending), qmlObject(qmlObject), functionName(functionName)
{
    // Looked up once: a method the object lacks answers false for every pair without a call.
    if (qmlObject) {
        const QByteArray signature = functionName.toLatin1() + "(QVariant,QVariant)";
        const int index = qmlObject->metaObject()->indexOfMethod(signature.constData());
        if (index >= 0)
            m_method = qmlObject->metaObject()->method(index);
    }
}

MyVariant::MyVariant(const QVariant& value, bool ascending, QJSEngine* scriptEngine, QJSValue* scriptFunction)
    : value(value), ascending(ascending), scriptEngine(scriptEngine), scriptFunction(scriptFunction)
{
}

MyVariant::Answer MyVariant::Before(const QVariant& first, const QVariant& second, bool builtInLess) const
{
    auto yes = [](bool b) { return b ? Answer::Yes : Answer::No; };
    if (lessThan)
        return yes(lessThan(first, second));
    if (qmlObject && !functionName.isEmpty()) {
        QVariant result;
        // A method that cannot be invoked leaves the result invalid, which reads as false.
        if (m_method.isValid())
            m_method.invoke(qmlObject, Qt::DirectConnection, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, first),
                            Q_ARG(QVariant, second));
        return yes(result.toBool());
    }
    if (scriptEngine && scriptFunction) {
        const QJSValue result = scriptFunction->call({scriptEngine->toScriptValue(first), scriptEngine->toScriptValue(second)});
        // A call that throws counts as false.
        return yes(!result.isError() && result.toBool());
    }
    // The built-in order: the left value (this one) decides, whichever operator asked.
    const Order order = KeslValueOrder::Compare(value, builtInLess ? second : first);
    if (order == Order::None)
        return Answer::NoOrder;
    return yes(order == Order::Less ? builtInLess : order == Order::Greater ? !builtInLess : false);
}

bool MyVariant::Directed(Answer answer) const
{
    if (answer == Answer::NoOrder)
        return false;
    const bool result = answer == Answer::Yes;
    return ascending ? result : !result;
}

bool MyVariant::operator<(const MyVariant& other) const
{
    return Directed(Before(value, other.value, true));
}

bool MyVariant::operator>(const MyVariant& other) const
{
    return Directed(Before(other.value, value, false));
}

QString MyVariant::toString() const
{
    return KeslValueOrder::Text(value);
}

// ---- rule sort key ------------------------------------------------------------------------

MyVariantEx::Rules MyVariantEx::Resolve(const QVariantList& rules, const QHash<int, QByteArray>& roleTable)
{
    Rules resolved;
    for (const QVariant& r : rules) {
        const QVariantMap rule = r.toMap();
        if (rule.isEmpty())
            continue;
        const QByteArray name = rule.value(QStringLiteral("RoleName")).toString().toLatin1();
        Rule entry;
        entry.role = roleTable.key(name, 0);
        entry.ascending = rule.value(QStringLiteral("Ascending")).toBool();
        resolved.append(entry);
    }
    return resolved;
}

MyVariantEx::MyVariantEx(const KRVNTreeItem* item, const Rules* rules) : m_item(item), m_rules(rules)
{
    m_values.resize(rules->size());
    for (int i = 0; i < rules->size(); ++i) {
        Value& v = m_values[i];
        const Rule& rule = rules->at(i);
        v.value = rule.slot.Read(item, rule.role);
        v.null = v.value.isNull();
        const int type = v.value.userType();
        v.isText = type == QMetaType::QString;
        if (v.isText)
            v.text = *static_cast<const QString*>(v.value.constData());
        if (type == QMetaType::Int || type == QMetaType::LongLong)
            v.integerType = type;
        if (v.integerType)
            v.integer = type == QMetaType::Int ? *static_cast<const int*>(v.value.constData())
                                               : *static_cast<const qlonglong*>(v.value.constData());
    }
}

namespace {

// One rule's value of one row as the uniform rule sort compares it.
struct SortCell
{
    enum Kind : quint8 { Missing, Number, Text, AsciiText };
    qint64 number = 0;  // the whole number, or where the text starts in the sort's text buffer
    qint32 size = 0;    // the text's length
    Kind kind = Missing;
};

// Two texts as QVariant orders them: case-insensitively (see KRVNPlatformVariantOrder). Plain ASCII
// texts are kept folded to lower case, which is what the case-insensitive comparison folds them to
// unit by unit, so two of them compare unit by unit; a text with other characters is kept as it is
// and compared by the case-insensitive comparison, against a folded one too (folding is idempotent).
int TextOrder(const SortCell& x, const SortCell& y, const char16_t* texts)
{
    const QStringView a(texts + x.number, x.size);
    const QStringView b(texts + y.number, y.size);
    if (x.kind == SortCell::AsciiText && y.kind == SortCell::AsciiText)
        return a.compare(b, Qt::CaseSensitive);
    return a.compare(b, Qt::CaseInsensitive);
}

}  // namespace

bool MyVariantEx::SortUniform(const QList<KRVNTreeItem*>& items, const Rules& rules, QList<KRVNTreeItem*>* sorted)
{
    const int n = items.size();
    const int k = rules.size();
    std::vector<SortCell> cells(size_t(n) * size_t(k));
    std::vector<char16_t> texts;
    // Per rule: whether texts were seen, and the type of the whole numbers seen (0 none yet).
    QVarLengthArray<bool, 4> sawText(k);
    QVarLengthArray<int, 4> numberType(k);
    for (int i = 0; i < k; ++i) {
        sawText[i] = false;
        numberType[i] = 0;
    }
    for (int row = 0; row < n; ++row) {
        for (int i = 0; i < k; ++i) {
            const Rule& rule = rules.at(i);
            const QVariant value = rule.slot.Read(items.at(row), rule.role);
            if (value.isNull())
                continue;
            SortCell& cell = cells[size_t(row) * size_t(k) + size_t(i)];
            const int type = value.userType();
            if (type == QMetaType::QString) {
                if (numberType[i])
                    return false;
                sawText[i] = true;
                const QString& text = *static_cast<const QString*>(value.constData());
                bool ascii = true;
                for (const QChar c : text)
                    ascii = ascii && c.unicode() < 0x80;
                cell.kind = ascii ? SortCell::AsciiText : SortCell::Text;
                cell.number = qint64(texts.size());
                cell.size = text.size();
                for (const QChar c : text) {
                    const char16_t u = c.unicode();
                    texts.push_back(ascii && u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u);
                }
            } else if (type == QMetaType::Int || type == QMetaType::LongLong) {
                if (sawText[i] || (numberType[i] && numberType[i] != type))
                    return false;
                numberType[i] = type;
                cell.kind = SortCell::Number;
                cell.number = type == QMetaType::Int ? *static_cast<const int*>(value.constData())
                                                     : *static_cast<const qlonglong*>(value.constData());
            } else {
                return false;
            }
        }
    }
    const char16_t* textData = texts.data();
    auto less = [&](int a, int b) {
        const SortCell* x = cells.data() + size_t(a) * size_t(k);
        const SortCell* y = cells.data() + size_t(b) * size_t(k);
        for (int i = 0; i < k; ++i, ++x, ++y) {
            if (x->kind == SortCell::Missing || y->kind == SortCell::Missing) {
                if (x->kind == y->kind)
                    continue;
                return y->kind == SortCell::Missing;  // the value that is there sorts first
            }
            const int order = x->kind == SortCell::Number
                                  ? (x->number < y->number ? -1 : x->number > y->number ? 1 : 0)
                                  : TextOrder(*x, *y, textData);
            if (order != 0)
                return rules.at(i).ascending ? order < 0 : order > 0;
        }
        return false;
    };
    // A stable sort of the rows taken backwards puts equal keys in reverse row order, as the map.
    std::vector<int> order(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = n - 1 - i;
    std::stable_sort(order.begin(), order.end(), less);
    sorted->clear();
    sorted->reserve(n);
    for (int row : order)
        sorted->append(items.at(row));
    return true;
}

bool MyVariantEx::operator<(const MyVariantEx& other) const
{
    for (int i = 0; i < m_rules->size(); ++i) {
        const Value& x = m_values.at(i);
        const Value& y = other.m_values.at(i);
        if (x.null || y.null) {
            if (x.null && y.null)
                continue;
            return y.null;  // the value that is there sorts first
        }
        // Two texts as QVariant orders them (see KRVNPlatformVariantOrder), without asking the
        // variants again on every comparison.
        // Two whole numbers of one type as QVariant orders them: numerically.
        const bool integers = x.integerType && x.integerType == y.integerType;
        const int order = (x.isText && y.isText) ? x.text.compare(y.text, Qt::CaseInsensitive)
                          : integers             ? (x.integer < y.integer ? -1 : x.integer > y.integer ? 1 : 0)
                                                 : KRVNPlatformVariantOrder(x.value, y.value);
        if (order != 0)
            return m_rules->at(i).ascending ? order < 0 : order > 0;
    }
    return false;
}

int KRVNPlatformVariantOrder(const QVariant& x, const QVariant& y)
{
    // Two texts: QVariant orders them as a case-insensitive QString::compare ("a" and "A" tie);
    // done here without its equality pass and conversions, as keep-sorting runs this for every
    // pair on every add.
    if (x.userType() == QMetaType::QString && y.userType() == QMetaType::QString) {
        const int c = static_cast<const QString*>(x.constData())
                          ->compare(*static_cast<const QString*>(y.constData()), Qt::CaseInsensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // QVariant's own order (numbers across types, text as text) is the one the stored sort rules
    // were written against.
    if (KeslValueOrder::PlatformLess(x, y))
        return -1;
    if (KeslValueOrder::PlatformLess(y, x))
        return 1;
    return 0;
}
