// A KvComboBox over a 10k-row model: open it with row 9000 selected (highlighted and scrolled into
// view), move the highlight 100 rows with the Down key, close; beside a Quick Controls 2 ComboBox
// over the same model doing the same, in the same run. Goal: within 2x of the peer.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "IKRVNTreeModel.h"
#include "KeslQmlResources.h"
#include "ModelFixtureBuilder.h"
#include "BenchPaths.h"

namespace {

constexpr int kRows = 10000;
constexpr int kSelected = 9000;
constexpr int kMoves = 100;
constexpr int kRounds = 7;

void settle(QQuickWindow *w)
{
    QCoreApplication::processEvents();
    w->grabWindow();   // polish, lay out and render, as a frame would
}

void key(QQuickWindow *w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

// A box closes when its window loses the focus: each side runs in the active window.
void activate(QQuickWindow *w)
{
    w->requestActivate();
    for (int i = 0; i < 100 && !w->isActive(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

double medianMs(const std::function<void()> &round)
{
    std::vector<double> ms;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer t;
        t.start();
        round();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The offscreen platform has no OpenGL: both boxes draw with the software renderer.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    keslInitQmlResources();
    QQmlEngine engine;
    keslInstallQmlUrlFixup(&engine);
    engine.addImportPath(QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR));

    QVariantList items;
    for (int i = 0; i < kRows; ++i)
        items.append(QVariantMap{{"idRole", QString::number(i)}, {"nameRole", QStringLiteral("Camera %1").arg(i)}});
    QString error;
    IKRVNTreeModel *model =
        ModelFixtureBuilder::build(QVariantMap{{"kind", "plain"}, {"items", items}}, &engine, &error);
    if (!model) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(error));
        return 1;
    }
    engine.rootContext()->setContextProperty(QStringLiteral("benchModel"), model);

    QQmlComponent c(&engine, QUrl::fromLocalFile(QString::fromUtf8(KESL_BENCH_QML)));
    QObject *root = c.create();
    if (!root) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(c.errorString()));
        return 1;
    }
    auto *kvWin = qvariant_cast<QQuickWindow *>(root->property("kvWindow"));
    auto *peerWin = qvariant_cast<QQuickWindow *>(root->property("peerWindow"));
    auto *kv = qvariant_cast<QQuickItem *>(root->property("kv"));
    auto *peer = qvariant_cast<QQuickItem *>(root->property("peer"));
    QObject *kvList = qvariant_cast<QObject *>(kv->property("dropList"));
    QObject *popup = qvariant_cast<QObject *>(peer->property("popup"));
    kvWin->show();
    peerWin->show();
    settle(kvWin);
    settle(peerWin);

    bool right = true;
    // The selection is the starting point, not part of the measured work; closing keeps it.
    QMetaObject::invokeMethod(kvList, "setSelectIDList",
                              Q_ARG(QVariant, QVariant(QStringList{QString::number(kSelected)})));
    peer->setProperty("currentIndex", kSelected);
    activate(kvWin);
    const double kvMs = medianMs([&] {
        kv->forceActiveFocus();
        key(kvWin, Qt::Key_Space);
        settle(kvWin);
        right = right && kv->property("highlightRow").toInt() == kSelected;
        for (int i = 0; i < kMoves; ++i) {
            key(kvWin, Qt::Key_Down);
            settle(kvWin);
        }
        right = right && kv->property("highlightRow").toInt() == kSelected + kMoves;
        key(kvWin, Qt::Key_Escape);
        settle(kvWin);
    });
    activate(peerWin);
    const double peerMs = medianMs([&] {
        peer->forceActiveFocus();
        QMetaObject::invokeMethod(popup, "open");
        settle(peerWin);
        right = right && peer->property("highlightedIndex").toInt() == kSelected;
        for (int i = 0; i < kMoves; ++i) {
            key(peerWin, Qt::Key_Down);
            settle(peerWin);
        }
        right = right && peer->property("highlightedIndex").toInt() == kSelected + kMoves;
        QMetaObject::invokeMethod(popup, "close");
        settle(peerWin);
    });

    if (!right)
        std::printf("highlight after the moves: box %d, peer %d\n", kv->property("highlightRow").toInt(),
                    peer->property("highlightedIndex").toInt());
    const double ratio = peerMs > 0 ? kvMs / peerMs : 0;
    std::printf("combo box over %d rows: open at row %d, %d x Down, close (median of %d rounds)\n", kRows,
                kSelected, kMoves, kRounds);
    std::printf("%-28s %10.2f ms\n", "KvComboBox", kvMs);
    std::printf("%-28s %10.2f ms\n", "Quick Controls 2 ComboBox", peerMs);
    std::printf("ratio %.2fx; goal within 2x %s; highlights %s\n", ratio, ratio <= 2 ? "met" : "missed",
                right ? "as expected" : "WRONG");
    return right ? 0 : 1;
}
