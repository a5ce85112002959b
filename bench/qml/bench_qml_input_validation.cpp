// Validation cost per keystroke of the e-mail input styles on adversarial texts (long runs of
// letters and dots without "@", many ";"), through the input box's own validator, beside
// QRegularExpressionValidator with the same patterns, in the same run. Each text is typed one
// character at a time (every prefix validated, as the box does). Goal: no keystroke over 16 ms
// and within 2x of the peer; the worst keystroke is reported.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegExp>
#include <QRegularExpressionValidator>
#include <QValidator>
#include <cstdio>

#include "KeslQmlResources.h"
#include "BenchPaths.h"

namespace {

struct Cost
{
    double worstMs = 0;
    double totalMs = 0;
    int keys = 0;
};

Cost type(const QValidator *v, const QString &text)
{
    Cost c;
    for (int n = 1; n <= text.size(); ++n) {
        QString prefix = text.left(n);
        int pos = n;
        QElapsedTimer t;
        t.start();
        v->validate(prefix, pos);
        const double ms = t.nsecsElapsed() / 1e6;
        c.worstMs = qMax(c.worstMs, ms);
        c.totalMs += ms;
        ++c.keys;
    }
    return c;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    keslInitQmlResources();
    QQmlEngine engine;
    keslInstallQmlUrlFixup(&engine);
    engine.addImportPath(QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR));

    const QList<QString> texts = {
        QString(128, QLatin1Char('a')),
        QString(QStringLiteral("a.")).repeated(64),
        QString(QStringLiteral("ab.c")).repeated(32),
        QString(QStringLiteral("a@b.cd;")).repeated(18),
        QString(QStringLiteral(";")).repeated(128),
        QString(QStringLiteral("a.")).repeated(60) + QStringLiteral("a@b"),
    };
    const struct { const char *name; int style; } styles[] = {{"email", 2}, {"multipleEmail", 3}};

    std::printf("input validation per keystroke, texts up to 128 characters\n");
    std::printf("%-14s %-28s %10s %10s %10s %8s\n", "style", "text", "box worst", "peer worst", "box mean", "ratio");
    bool met = true;
    double worstAll = 0;
    for (const auto &s : styles) {
        QQmlComponent c(&engine);
        c.setData(QByteArray("import QtQuick 2.15\nimport \"qrc:/Kesl2/KorvQuick/KvInputBox\"\nKvInputBox { inputStyle: ")
                      + QByteArray::number(s.style) + " }",
                  QUrl(QStringLiteral("qrc:/Kesl2/bench_input.qml")));
        QObject *box = c.create();
        if (!box) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(c.errorString()));
            return 1;
        }
        QObject *input = box->findChild<QObject *>(QStringLiteral("inputText"));
        auto *boxValidator = input ? qvariant_cast<QValidator *>(input->property("validator")) : nullptr;
        const QRegExp rx = box->property("regExp").toRegExp();
        if (!boxValidator || rx.isEmpty()) {
            std::fprintf(stderr, "bench: no validator for %s\n", s.name);
            return 1;
        }
        // the same pattern, anchored as QRegExpValidator matches the whole text
        QRegularExpressionValidator peer(QRegularExpression(rx.pattern()));
        for (const QString &text : texts) {
            const Cost b = type(boxValidator, text);
            const Cost p = type(&peer, text);
            const double ratio = p.totalMs > 0 ? b.totalMs / p.totalMs : 0;
            const bool ok = b.worstMs <= 16 && ratio <= 2;
            met = met && ok;
            worstAll = qMax(worstAll, b.worstMs);
            std::printf("%-14s %-28s %9.3fms %9.3fms %9.4fms %7.2fx %s\n", s.name,
                        qPrintable(text.left(12) + QStringLiteral("... (") + QString::number(text.size())
                                   + QStringLiteral(")")),
                        b.worstMs, p.worstMs, b.totalMs / b.keys, ratio, ok ? "" : "MISSED");
        }
        delete box;
    }
    std::printf("worst keystroke %.3f ms; goals %s\n", worstAll, met ? "met" : "missed");
    return 0;
}
