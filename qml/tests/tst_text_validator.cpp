// The input box's validator answers every text as the regular-expression engine does with the box's
// own pattern (Acceptable, Intermediate, or Invalid with the position at the end): every short text
// over characters of each class of the e-mail patterns, the long texts a keystroke check must stay
// quick on, and a style changed after the box was made.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegExpValidator>
#include <QtTest>

#include <functional>
#include <memory>

#include "KeslQmlResources.h"
#include "TextValidatorPaths.h"

class TestTextValidator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAnswersAsTheEngine_data();
    void sameAnswersAsTheEngine();
    void addresses_data();
    void addresses();
    void followsAChangedStyle();

private:
    std::unique_ptr<QObject> box(int style);
    static QValidator *validatorOf(QObject *box);

    QQmlEngine m_engine;
};

namespace {

constexpr int kEmail = 2;
constexpr int kMultipleEmail = 3;
constexpr int kNumber = 4;

// Calls `visit` with every text of 1 to `maxLength` characters of `alphabet`.
void eachText(const QString &alphabet, int maxLength, const std::function<void(const QString &)> &visit)
{
    QString text;
    std::function<void()> grow = [&] {
        for (const QChar c : alphabet) {
            text.append(c);
            visit(text);
            if (text.size() < maxLength)
                grow();
            text.chop(1);
        }
    };
    grow();
}

QString answer(const QValidator &v, const QString &text)
{
    QString copy = text;
    int pos = 1;
    const QValidator::State s = v.validate(copy, pos);
    const char *names[] = {"Invalid", "Intermediate", "Acceptable"};
    return QString::fromLatin1(names[s]) + QLatin1Char(' ') + QString::number(pos)
           + (copy == text ? QString() : QStringLiteral(" changed the text"));
}

}  // namespace

void TestTextValidator::initTestCase()
{
    keslInitQmlResources();
    keslInstallQmlUrlFixup(&m_engine);
    m_engine.addImportPath(QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR));
}

std::unique_ptr<QObject> TestTextValidator::box(int style)
{
    QQmlComponent c(&m_engine);
    c.setData("import QtQuick 2.15\nimport \"qrc:/Kesl2/KorvQuick/KvInputBox\"\nKvInputBox { inputStyle: "
                  + QByteArray::number(style) + " }",
              QUrl(QStringLiteral("qrc:/Kesl2/tst_text_validator.qml")));
    std::unique_ptr<QObject> made(c.create());
    if (!made)
        qWarning().noquote() << c.errorString();
    return made;
}

QValidator *TestTextValidator::validatorOf(QObject *box)
{
    QObject *input = box->findChild<QObject *>(QStringLiteral("inputText"));
    return input ? qvariant_cast<QValidator *>(input->property("validator")) : nullptr;
}

void TestTextValidator::sameAnswersAsTheEngine_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("email") << kEmail;
    QTest::newRow("multipleEmail") << kMultipleEmail;
}

void TestTextValidator::sameAnswersAsTheEngine()
{
    QFETCH(int, style);
    const std::unique_ptr<QObject> b = box(style);
    QVERIFY(b);
    QValidator *v = validatorOf(b.get());
    QVERIFY(v);
    const QRegExpValidator engine(b->property("regExp").toRegExp());
    QVERIFY(!engine.regExp().isEmpty());

    int compared = 0;
    QString first;  // the first text answered otherwise, with both answers
    auto check = [&](const QString &text) {
        ++compared;
        if (first.isEmpty() && answer(*v, text) != answer(engine, text))
            first = QStringLiteral("\"%1\" (%2): box %3, engine %4")
                        .arg(text, QString::number(text.size()), answer(*v, text), answer(engine, text));
    };
    // a character of every class the patterns tell apart: lower, capital, digit, '_', a letter, a
    // digit, marks and a number beyond ASCII, a name-only sign, the separators, a space, half a pair
    const QString every = QStringLiteral("aZ7_\u00e9\u0663\u0301\u0903\u2160!-.@; ") + QChar(0xd83d);
    eachText(every, 4, check);
    // long enough for a whole address or two
    eachText(QStringLiteral("aZ_-.@;"), 6, check);
    const QStringList longTexts = {
        QString(128, QLatin1Char('a')),
        QStringLiteral("a.").repeated(64),
        QStringLiteral("ab.c").repeated(32),
        QStringLiteral("a@b.cd;").repeated(18),
        QStringLiteral("A@b-c.De;x.y@e.f.g").repeated(6),
        QString(128, QLatin1Char(';')),
        QStringLiteral("a.").repeated(60) + QStringLiteral("a@b"),
    };
    for (const QString &text : longTexts)
        for (int n = 1; n <= text.size(); ++n)
            check(text.left(n));
    QVERIFY2(first.isEmpty(), qPrintable(first));
    QVERIFY(compared > 100000);
}

void TestTextValidator::addresses_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    const int invalid = QValidator::Invalid, partial = QValidator::Intermediate, whole = QValidator::Acceptable;
    QTest::newRow("address") << kEmail << "a.b-c@d-e.fg" << whole;
    QTest::newRow("empty") << kEmail << "" << partial;
    QTest::newRow("no domain yet") << kEmail << "a@" << partial;
    QTest::newRow("capital after the at") << kEmail << "a@B.cd" << invalid;
    QTest::newRow("capital in the last label") << kEmail << "a@b.Cd" << whole;
    QTest::newRow("capital before another label") << kEmail << "a@b.Cd.e" << invalid;
    QTest::newRow("label ending in a hyphen") << kEmail << "a@b.c-" << partial;
    QTest::newRow("two dots") << kEmail << "a..b@c.d" << invalid;
    QTest::newRow("two addresses, single style") << kEmail << "a@b.c;" << invalid;
    QTest::newRow("list empty") << kMultipleEmail << "" << whole;
    QTest::newRow("list ended by a separator") << kMultipleEmail << "a@b.cd;" << whole;
    QTest::newRow("list, capital after the at") << kMultipleEmail << "a@B.cd;e@f.G" << whole;
    QTest::newRow("list, separator too early") << kMultipleEmail << "a@b;" << invalid;
    QTest::newRow("list, letter beyond ASCII in the name") << kMultipleEmail << "\u00e9@b.c" << whole;
    QTest::newRow("list, letter beyond ASCII in the domain") << kMultipleEmail << "e@\u00e9" << invalid;
}

void TestTextValidator::addresses()
{
    QFETCH(int, style);
    QFETCH(QString, text);
    QFETCH(int, state);
    const std::unique_ptr<QObject> b = box(style);
    QVERIFY(b);
    QValidator *v = validatorOf(b.get());
    QVERIFY(v);
    int pos = 0;
    QCOMPARE(int(v->validate(text, pos)), state);
    QCOMPARE(pos, state == QValidator::Invalid ? text.size() : 0);
}

void TestTextValidator::followsAChangedStyle()
{
    const std::unique_ptr<QObject> b = box(kEmail);
    QVERIFY(b);
    QValidator *v = validatorOf(b.get());
    QVERIFY(v);
    QVERIFY(b->setProperty("inputStyle", kNumber));
    const QRegExpValidator engine(b->property("regExp").toRegExp());
    for (const QString &text : {QStringLiteral("12"), QStringLiteral("a@b.cd"), QStringLiteral("1a")})
        QCOMPARE(answer(*v, text), answer(engine, text));
    QVERIFY(b->setProperty("inputStyle", kEmail));
    QCOMPARE(answer(*v, QStringLiteral("a@b.cd")), QStringLiteral("Acceptable 1"));
    QCOMPARE(answer(*v, QStringLiteral("12")), QStringLiteral("Intermediate 1"));
}

QTEST_MAIN(TestTextValidator)
#include "tst_text_validator.moc"
