// The analytics overlay (DrawMotionCanvas) over 16 stand-in tiles playing live, fed metadata at 30
// frames a second with 10, 50 and 200 moving objects, against a QQuickPaintedItem that draws the same
// rule line, rectangles and id texts with QPainter from the same rectangles (the peer), in the same
// run. Per subject and object count: ms per update (the 16 overlays handed one frame: the canvas
// reads the metadata tree, the peer takes the list), ms per paint (the canvas: its drawing commands
// for 16 overlays; the peer: its 16 paint() calls, rasterising included), and the window's late
// frames (swap intervals over 20 ms) while fed for KESL_BENCH_OVERLAY_SECONDS (default 5).
// Goal: within 3x of the peer, and 16 canvases at 50 objects within the 16.7 ms frame budget.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "KeslQmlResources.h"
#include "MediaSource.h"
#include "ScriptedMedia.h"
#include "PacedRun.h"
#include "BenchPaths.h"

namespace {

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

qint64 g_peerPaintNs = 0;
int g_peerPaints = 0;

// Draws what the canvas draws for a line rule and tracked boxes with their ids.
class PeerOverlay : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QVariantList objects READ objects WRITE setObjects)
public:
    explicit PeerOverlay(QQuickItem *parent = nullptr) : QQuickPaintedItem(parent) {}
    QVariantList objects() const { return m_objects; }
    void setObjects(const QVariantList &list)
    {
        m_objects = list;
        update();
    }
    void paint(QPainter *p) override
    {
        QElapsedTimer t;
        t.start();
        const double w = width(), h = height();
        static const QColor palette[] = {QColor(255, 0, 0), QColor(0, 255, 255), QColor(250, 128, 114),
                                         QColor(173, 216, 173), QColor(0, 255, 0), QColor(154, 205, 154),
                                         QColor(255, 0, 255), QColor(186, 85, 211), QColor(65, 105, 255),
                                         QColor(255, 105, 180), QColor(255, 255, 0), QColor(0, 128, 0)};
        p->setRenderHint(QPainter::Antialiasing);
        const QPointF line[] = {{0.1 * w, 0.5 * h}, {0.5 * w, 0.55 * h}, {0.9 * w, 0.5 * h}};
        p->setPen(QPen(QColor(0, 0, 0, 128), 2));
        p->drawPolyline(std::vector<QPointF>{line[0] + QPointF(0, 2), line[1] + QPointF(0, 2), line[2] + QPointF(0, 2)}.data(), 3);
        p->setPen(QPen(QColor("#20f4d4"), 2));
        p->drawPolyline(line, 3);
        QFont font = p->font();
        font.setPixelSize(16);
        font.setBold(true);
        p->setFont(font);
        for (const QVariant &v : m_objects) {
            const QVariantMap o = v.toMap();
            const int id = o.value("id").toInt();
            const QRectF r(QPointF(o.value("left").toDouble() * w, o.value("top").toDouble() * h),
                           QPointF(o.value("right").toDouble() * w, o.value("bottom").toDouble() * h));
            p->setPen(QPen(palette[id % 12], 2));
            p->drawRect(r);
            QPainterPath text;
            text.addText(r.topLeft() + QPointF(0, 16), font, QString::number(id));
            p->strokePath(text, QPen(Qt::black, 3));
            p->fillPath(text, Qt::white);
        }
        g_peerPaintNs += t.nsecsElapsed();
        ++g_peerPaints;
    }

private:
    QVariantList m_objects;
};

struct Figures
{
    std::vector<double> updateMs, paintMs;
    int frames = 0, late = 0;
};

// Feeds one subject for `seconds` at 30 frames a second.
Figures run(QQuickView *view, const char *subject, int objects, int seconds)
{
    Figures fig;
    QObject *root = view->rootObject();
    root->setProperty("subject", QString::fromLatin1(subject));
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const PacedRun paced = pacedRun(view, 30 * seconds, 1000.0 / 30, [&](int i) {
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(root, "feed", Q_ARG(QVariant, i), Q_ARG(QVariant, objects));
        const double update = t.nsecsElapsed() / 1e6;
        if (qstrcmp(subject, "canvas") == 0 && i % 10 == 0) {
            t.restart();
            QMetaObject::invokeMethod(root, "paintAll");
            fig.paintMs.push_back(t.nsecsElapsed() / 1e6);
        }
        return update;
    });
    fig.updateMs = paced.stepMs;
    fig.frames = paced.frames;
    fig.late = paced.late;
    return fig;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    keslInitQmlResources();
    qmlRegisterType<PeerOverlay>("KeslBench", 1, 0, "PeerOverlay");
    if (qEnvironmentVariableIsEmpty("KESL_MEDIA_FIXTURE")) {
        std::fprintf(stderr, "benchmark failed: KESL_MEDIA_FIXTURE names no stream fixture\n");
        return 1;
    }
    // The tiles play the site's streams without servers.
    MediaSource::setCurrent(ScriptedMedia::instance());
    const int seconds = qEnvironmentVariableIsSet("KESL_BENCH_OVERLAY_SECONDS")
                            ? std::max(1, qEnvironmentVariableIntValue("KESL_BENCH_OVERLAY_SECONDS"))
                            : 5;
    QQuickView view;
    view.engine()->addImportPath(QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR));
    keslInstallQmlUrlFixup(view.engine());
    view.setSource(QUrl::fromLocalFile(QString::fromUtf8(KESL_BENCH_OVERLAY_QML)));
    if (view.status() != QQuickView::Ready) {
        for (const auto &e : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        std::fprintf(stderr, "benchmark failed: the bench document did not load\n");
        return 1;
    }
    view.show();
    QMetaObject::invokeMethod(view.rootObject(), "playAll");
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    const QByteArray load = loadavg.open(QIODevice::ReadOnly) ? loadavg.readLine().trimmed() : QByteArray("?");
    std::printf("analytics overlay vs QPainter item (peer): 16 tiles playing, metadata at 30 fps for %d s, "
                "window %dx%d, load %s\n", seconds, view.width(), view.height(), load.constData());
    std::printf("%7s %-7s %10s %10s %10s %7s %5s\n", "objects", "subject", "update ms", "paint ms", "upd+paint",
                "frames", "late");
    bool met = true;
    for (int objects : {10, 50, 200}) {
        g_peerPaintNs = 0;
        g_peerPaints = 0;
        const Figures peer = run(&view, "peer", objects, seconds);
        // Per frame: the 16 peers' paint() calls of one frame.
        const double peerPaint = g_peerPaints ? g_peerPaintNs / 1e6 / g_peerPaints * 16 : -1;
        const Figures canvas = run(&view, "canvas", objects, seconds);
        const double peerTotal = median(peer.updateMs) + peerPaint;
        const double canvasTotal = median(canvas.updateMs) + median(canvas.paintMs);
        std::printf("%7d %-7s %10.3f %10.3f %10.3f %7d %5d\n", objects, "peer", median(peer.updateMs), peerPaint,
                    peerTotal, peer.frames, peer.late);
        std::printf("%7d %-7s %10.3f %10.3f %10.3f %7d %5d\n", objects, "canvas", median(canvas.updateMs),
                    median(canvas.paintMs), canvasTotal, canvas.frames, canvas.late);
        const double ratio = canvasTotal / std::max(peerTotal, 1e-6);
        const bool ok = ratio <= 3 && (objects != 50 || canvasTotal < 16.7);
        std::printf("%7d ratio %.2f: %s\n", objects, ratio, ok ? "met" : "missed");
        met = met && ok;
    }
    std::printf("overlay goal (update + paint within 3x of the peer; 16 canvases at 50 objects under 16.7 ms): %s\n",
                met ? "met" : "missed");
    return 0;
}

#include "bench_qml_overlay.moc"
