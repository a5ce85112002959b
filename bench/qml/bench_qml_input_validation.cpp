// Validation cost per keystroke of the e-mail input styles on adversarial texts (long runs of
// letters and dots without "@", many ";"), through the input box's own validator, beside
// QRegularExpressionValidator with the same patterns, in the same run. Each text is typed one
// character at a time (every prefix validated, as the box does), the box and the peer in alternate
// rounds; a row gives the median time a key over the rounds and the worst single keystroke of all
// rounds. Goal: no keystroke over 16 ms and the box's median within 2x of the peer's.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegExp>
#include <QRegularExpressionValidator>
#include <QValidator>
#include <cstdio>

#include "BenchPairs.h"
#include "BenchPaths.h"
#include "KeslQmlResources.h"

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

    benchpairs::PrintLoad();
    std::printf("input validation per keystroke, texts up to 128 characters (us a key; worst keystroke of all rounds)\n");
    bool met = true;
    double worstAll = 0;
    for (const auto &s : styles) {
        QQmlComponent c(&engine);
        c.setData(QByteArray("import QtQuick 2.15\nimport \"qrc:/Kesl2/KorvQuick/KvInputBox\"\nKvInputBox { inputStyle: ")
                      + QByteArray::number(s.style) + " }",
                  QUrl(QStringLiteral("qrc:/Kesl2/bench_input.qml")));
        QObject *box = c.create();
        if (!box)
            benchpairs::Fail(std::string("no input box: ") + qPrintable(c.errorString()));
        QObject *input = box->findChild<QObject *>(QStringLiteral("inputText"));
        auto *boxValidator = input ? qvariant_cast<QValidator *>(input->property("validator")) : nullptr;
        const QRegExp rx = box->property("regExp").toRegExp();
        if (!boxValidator || rx.isEmpty())
            benchpairs::Fail(std::string("no validator for ") + s.name);
        // the same pattern, anchored as QRegExpValidator matches the whole text
        QRegularExpressionValidator peer(QRegularExpression(rx.pattern()));
        for (const QString &text : texts) {
            std::vector<double> ours, theirs;
            double boxWorst = 0, peerWorst = 0;
            auto side = [&text](const QValidator *v, double &worst) {
                const Cost cost = type(v, text);
                worst = qMax(worst, cost.worstMs);
                return cost.totalMs * 1000 / cost.keys;
            };
            benchpairs::Interleave(benchpairs::Rounds(),
                                   {[&] { return side(boxValidator, boxWorst); },
                                    [&] { return side(&peer, peerWorst); }},
                                   {&ours, &theirs}, "typing");
            const std::string label = std::string(s.name) + " "
                                      + qPrintable(text.left(8) + QStringLiteral("..(")
                                                   + QString::number(text.size()) + QStringLiteral(")"));
            const double ratio = benchpairs::Summarize(ours).median / benchpairs::Summarize(theirs).median;
            const bool ok = boxWorst <= 16 && ratio <= 2;
            met = met && ok;
            worstAll = qMax(worstAll, boxWorst);
            char note[96];
            std::snprintf(note, sizeof note, "worst key box %.3f ms peer %.3f ms%s", boxWorst, peerWorst,
                          ok ? "" : "  MISSED");
            benchpairs::PrintPair(label, "us", "box", ours, "peer", theirs, note);
        }
        delete box;
    }
    std::printf("worst keystroke %.3f ms; goals %s\n", worstAll, met ? "met" : "missed");
    return 0;
}
