#include "MyVariant.h"

#include <QJSEngine>
#include <QMetaObject>
#include <QMetaMethod>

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

bool MyVariantEx::Uniform(const std::vector<MyVariantEx>& keys)
{
    if (keys.empty())
        return true;
    const int rules = keys.front().m_values.size();
    for (int i = 0; i < rules; ++i) {
        bool texts = false;
        int integers = 0;
        for (const MyVariantEx& key : keys) {
            const Value& v = key.m_values.at(i);
            if (v.null)
                continue;
            if (v.isText)
                texts = true;
            else if (v.integerType && (!integers || integers == v.integerType))
                integers = v.integerType;
            else
                return false;
            if (texts && integers)
                return false;
        }
    }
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
