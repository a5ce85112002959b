// The fake host object of the QML tests and the real host object offer the QML the same members:
// names, kinds of value, read-only-ness, change signals, signals and invokables.
#include <QMetaMethod>
#include <QMetaProperty>
#include <QtTest>

#include "FakeFramework.h"
#include "FrameworkCommon.h"
#include "UIFramework.h"

namespace {

// What the QML sees of a value type.
QString kindOf(int type)
{
    // The listed integer and floating types fold into one word, so a property declared ushort in
    // one class and int in the other still counts as the same kind.
    switch (type) {
    case QMetaType::Bool: return QStringLiteral("bool");
    case QMetaType::QString: return QStringLiteral("string");
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        return QStringLiteral("number");
    default:
        // enums registered with the meta-object system reach the QML as numbers too
        return QMetaType(type).flags() & QMetaType::IsEnumeration ? QStringLiteral("number") : QStringLiteral("other");
    }
}

// A parameter's kind; an enum of a meta-object class reaches the QML as a number even before its
// type is registered at run time.
QString parameterKind(const QMetaMethod &m, int i)
{
    const int type = m.parameterType(i);
    // A type the meta-type system knows goes through kindOf. UnknownType means it has no id yet,
    // and only the name as written in the signature is left to judge by.
    if (type != QMetaType::UnknownType)
        return kindOf(type);
    const QByteArray name = m.parameterTypes().at(i);
    // The split is at the last "::", so "A::B::Mode" gives the scope "A::B" and the enum "Mode". A
    // name without a scope gives -1 and skips the lookup.
    const int sep = name.lastIndexOf("::");
    if (sep > 0 && name.left(sep) == FrameworkCommon::staticMetaObject.className()
        && FrameworkCommon::staticMetaObject.indexOfEnumerator(name.mid(sep + 2).constData()) >= 0)
        return QStringLiteral("number");
    // This enum is no member of FrameworkCommon, so the lookup above cannot find it. It is matched
    // by its exact spelling; written any other way it would come out as "other".
    if (name == "QAbstractSocket::SocketError")
        return QStringLiteral("number");
    return QStringLiteral("other");
}

QMetaProperty prop(const QMetaObject &mo, const char *name)
{
    // An unknown name gives index -1, and property(-1) is an invalid QMetaProperty, which the
    // caller's isValid() check turns into a failure naming the class.
    return mo.property(mo.indexOfProperty(name));
}

QMetaMethod method(const QMetaObject &mo, const QByteArray &name, QMetaMethod::MethodType type)
{
    // The count includes inherited methods, so a member declared in a base class is found as well.
    // The first match in index order is returned, whatever its parameters.
    for (int i = 0; i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        if (m.name() == name && m.methodType() == type)
            return m;
    }
    // A default QMetaMethod is invalid, so the caller must test isValid() before reading the
    // parameters.
    return QMetaMethod();
}

} // namespace

// Each table row is checked against the static meta-objects of both classes. No instance of either
// is created, so their constructors and connections play no part.
class TstFrameworkMembers : public QObject
{
    Q_OBJECT
private slots:
    void properties_data();
    void properties();
    void hostSignals_data();
    void hostSignals();
    void invokables_data();
    void invokables();
};

void TstFrameworkMembers::properties_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("notifies");
    // A false in the last column only means that the change signal is not checked; a class may
    // still have one.
    const struct { const char *n; const char *k; bool notify; } rows[] = {
        {"host", "string", true}, {"port", "number", true}, {"username", "string", true},
        {"password", "string", true}, {"passwordHashed", "bool", true}, {"authType", "string", true},
        {"isStandalone", "bool", true}, {"standaloneIniPath", "string", true}, {"loginByKeyscan", "bool", false},
        {"cameraId", "string", false}, {"operationMode", "string", false}, {"startTimestamp", "number", false},
        {"uiRemoteCtrlPort", "number", false}, {"arch", "string", false}, {"localeLanguage", "string", false},
        {"localeCountry", "string", false},
    };
    for (const auto &r : rows)
        QTest::newRow(r.n) << QByteArray(r.n) << QString::fromLatin1(r.k) << r.notify;
}

void TstFrameworkMembers::properties()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, kind);
    QFETCH(bool, notifies);
    for (const QMetaObject *mo : {&UIFramework::staticMetaObject, &FakeFramework::staticMetaObject}) {
        const QMetaProperty p = prop(*mo, name.constData());
        QVERIFY2(p.isValid(), mo->className());
        QCOMPARE(kindOf(p.userType()), kind);
        QVERIFY2(!p.isWritable(), mo->className());
        if (notifies) {
            QVERIFY2(p.hasNotifySignal(), mo->className());
            // The signal's name is fixed by the property's: "host" must notify through
            // "hostChanged".
            QCOMPARE(p.notifySignal().name(), name + "Changed");
        }
    }
}

void TstFrameworkMembers::hostSignals_data()
{
    QTest::addColumn<QByteArray>("name");
    // The count must match exactly, and each argument must be of the kind "number"; the values
    // themselves are never looked at.
    QTest::addColumn<int>("arguments");
    QTest::newRow("messengerConnecting") << QByteArray("messengerConnecting") << 0;
    QTest::newRow("messengerConnected") << QByteArray("messengerConnected") << 1;
    QTest::newRow("messengerAuthenticationFailed") << QByteArray("messengerAuthenticationFailed") << 1;
    QTest::newRow("messengerError") << QByteArray("messengerError") << 1;
    QTest::newRow("messengerDisconnected") << QByteArray("messengerDisconnected") << 0;
    QTest::newRow("restarted") << QByteArray("restarted") << 0;
}

void TstFrameworkMembers::hostSignals()
{
    QFETCH(QByteArray, name);
    QFETCH(int, arguments);
    for (const QMetaObject *mo : {&UIFramework::staticMetaObject, &FakeFramework::staticMetaObject}) {
        const QMetaMethod m = method(*mo, name, QMetaMethod::Signal);
        QVERIFY2(m.isValid(), mo->className());
        QCOMPARE(m.parameterCount(), arguments);
        // A signal without arguments skips this loop, so for it only the existence and the count
        // are checked.
        for (int i = 0; i < arguments; ++i)
            QCOMPARE(parameterKind(m, i), QStringLiteral("number"));
    }
}

void TstFrameworkMembers::invokables_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("arguments");
    QTest::addColumn<QString>("result");
    // The 6 counts the form with all its arguments. Default arguments make moc list shorter forms
    // too, and invokables() passes over those.
    QTest::newRow("startMessenger") << QByteArray("startMessenger") << 6 << "bool";
    QTest::newRow("stopMessenger") << QByteArray("stopMessenger") << 0 << "bool";
    for (const char *n : {"LogFatal", "LogError", "LogInfo", "LogDebug", "LogTrace"})
        QTest::newRow(n) << QByteArray(n) << 3 << "void";
    QTest::newRow("clearQMLComponentCache") << QByteArray("clearQMLComponentCache") << 0 << "void";
    QTest::newRow("viewClosed") << QByteArray("viewClosed") << 0 << "void";
}

void TstFrameworkMembers::invokables()
{
    QFETCH(QByteArray, name);
    QFETCH(int, arguments);
    QFETCH(QString, result);
    for (const QMetaObject *mo : {&UIFramework::staticMetaObject, &FakeFramework::staticMetaObject}) {
        // the full form (default arguments make shorter copies)
        int most = -1;
        // With most starting at -1, a method without arguments is still picked, since 0 > -1;
        // starting at 0 would miss stopMessenger.
        QMetaMethod best;
        for (int i = 0; i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            // Q_INVOKABLE functions are listed as Method and slots as Slot. QML can call both, so
            // either may stand for the member, while a signal of the same name is left out.
            if (m.name() == name && (m.methodType() == QMetaMethod::Method || m.methodType() == QMetaMethod::Slot)
                && m.parameterCount() > most) {
                most = m.parameterCount();
                best = m;
            }
        }
        QVERIFY2(best.isValid(), mo->className());
        QCOMPARE(best.parameterCount(), arguments);
        QCOMPARE(QString::fromLatin1(best.typeName()), result);
        // QML can call only public methods, so a protected or private slot of the right name and
        // shape fails here.
        QVERIFY2(best.access() == QMetaMethod::Public, mo->className());
    }
}

// Only static meta-objects are read, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TstFrameworkMembers)
#include "tst_framework_members.moc"
