// The analytics overlay (DrawMotionCanvas) over 16 stand-in tiles playing live, fed metadata at 30
// frames a second with 10, 50 and 200 moving objects, against a QQuickPaintedItem that draws the same
// rule line, rectangles and id texts with QPainter from the same rectangles (the peer), in the same
// run. The peer keeps the picture of each id's outlined text once made and draws the picture after
// that, as the canvas keeps its texts on a sheet.
//
// Per subject and object count: ms per update (the 16 overlays handed one frame: the canvas reads
// the metadata tree, the peer takes the list) and ms per paint with the pictures rasterised on both
// sides (the canvas: its drawing commands for 16 overlays, then the commands carried out into its
// picture, which reading one pixel back forces; the peer: its 16 paint() calls into their pictures),
// and the window's late frames (swap intervals over 20 ms). The subjects take turns in rounds of
// KESL_BENCH_OVERLAY_SECONDS (default 2) each (BenchPairs.h); rows give the medians of the rounds,
// late frames their sum.
// Goal: update + paint within 3x of the peer, and 16 canvases at 50 objects within the 16.7 ms
// frame budget.
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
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
#include "BenchPairs.h"
#include "PacedRun.h"
#include "BenchPaths.h"

namespace {

qint64 g_peerPaintNs = 0;
int g_peerPaints = 0;

// The median of one run's figures (the lower of the two middle ones).
double medianOf(std::vector<double> v)
{
    if (v.empty())
        return -1;
    const auto mid = v.begin() + std::ptrdiff_t((v.size() - 1) / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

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
        const QPointF shadow[] = {line[0] + QPointF(0, 2), line[1] + QPointF(0, 2), line[2] + QPointF(0, 2)};
        p->setPen(QPen(QColor(0, 0, 0, 128), 2));
        p->drawPolyline(shadow, 3);
        p->setPen(QPen(QColor("#20f4d4"), 2));
        p->drawPolyline(line, 3);
        for (const QVariant &v : m_objects) {
            const QVariantMap o = v.toMap();
            const int id = o.value("id").toInt();
            const QRectF r(QPointF(o.value("left").toDouble() * w, o.value("top").toDouble() * h),
                           QPointF(o.value("right").toDouble() * w, o.value("bottom").toDouble() * h));
            p->setPen(QPen(palette[id % 12], 2));
            p->drawRect(r);
            const QImage &text = textPicture(id);
            p->drawImage(QPointF(std::round(r.left()) - kMargin, std::round(r.top() + 16) - kBaseline), text);
        }
        g_peerPaintNs += t.nsecsElapsed();
        ++g_peerPaints;
    }

private:
    static constexpr int kMargin = 3, kBaseline = 19;
    // The id's text outlined in black and filled white, drawn once and kept (shared by every item).
    static const QImage &textPicture(int id)
    {
        static QHash<int, QImage> pictures;
        auto it = pictures.find(id);
        if (it != pictures.end())
            return *it;
        QFont font;
        font.setPixelSize(16);
        font.setBold(true);
        QPainterPath text;
        text.addText(QPointF(kMargin, kBaseline), font, QString::number(id));
        const QRectF box = text.boundingRect().adjusted(-kMargin, -kMargin, kMargin, kMargin);
        QImage image(int(std::ceil(box.right())) + 1, int(std::ceil(box.bottom())) + 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter ip(&image);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.strokePath(text, QPen(Qt::black, 3));
        ip.fillPath(text, Qt::white);
        ip.end();
        return *pictures.insert(id, image);
    }

    QVariantList m_objects;
};

struct Figures
{
    double updateMs = 0; // medians of the run's updates and paints
    double paintMs = 0;
    int frames = 0, late = 0;
};

// Feeds one subject ("canvas" or "peer") for `seconds` at 30 frames a second.
Figures run(QQuickView *view, const char *subject, int objects, int seconds)
{
    QObject *root = view->rootObject();
    root->setProperty("subject", QString::fromLatin1(subject));
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const bool canvas = qstrcmp(subject, "canvas") == 0;
    std::vector<double> paints;
    g_peerPaintNs = 0;
    g_peerPaints = 0;
    const PacedRun paced = pacedRun(view, 30 * seconds, 1000.0 / 30, [&](int i) {
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(root, "feed", Q_ARG(QVariant, i), Q_ARG(QVariant, objects));
        const double update = t.nsecsElapsed() / 1e6;
        if (canvas && i % 10 == 0) {
            t.restart();
            QMetaObject::invokeMethod(root, "paintAll");
            paints.push_back(t.nsecsElapsed() / 1e6);
        }
        return update;
    });
    Figures fig;
    fig.updateMs = medianOf(paced.stepMs);
    // The peer's paints of one frame: its 16 items' paint() calls.
    fig.paintMs = canvas ? medianOf(paints)
                         : (g_peerPaints ? g_peerPaintNs / 1e6 / g_peerPaints * 16 : -1);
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
    if (qEnvironmentVariableIsEmpty("KESL_MEDIA_FIXTURE"))
        benchpairs::Fail("KESL_MEDIA_FIXTURE names no stream fixture");
    // The tiles play the site's streams without servers.
    MediaSource::setCurrent(ScriptedMedia::instance());
    const int seconds = qEnvironmentVariableIsSet("KESL_BENCH_OVERLAY_SECONDS")
                            ? std::max(1, qEnvironmentVariableIntValue("KESL_BENCH_OVERLAY_SECONDS"))
                            : 2;
    QQuickView view;
    view.engine()->addImportPath(QString::fromUtf8(KESL_QML_BUILD_IMPORT_DIR));
    keslInstallQmlUrlFixup(view.engine());
    view.setSource(QUrl::fromLocalFile(QString::fromUtf8(KESL_BENCH_OVERLAY_QML)));
    if (view.status() != QQuickView::Ready) {
        for (const auto &e : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        benchpairs::Fail("the bench document did not load");
    }
    view.show();
    QMetaObject::invokeMethod(view.rootObject(), "playAll");
    benchpairs::PrintLoad();
    std::printf("analytics overlay vs QPainter item (peer): 16 tiles playing, metadata at 30 fps, %d s a round, "
                "window %dx%d\n", seconds, view.width(), view.height());
    bool met = true;
    for (int objects : {10, 50, 200}) {
        std::vector<double> updPeer, updCanvas, paintPeer, paintCanvas, totalPeer, totalCanvas;
        int latePeer = 0, lateCanvas = 0;
        for (int r = 0; r < benchpairs::Rounds(); ++r) {
            const Figures peer = run(&view, "peer", objects, seconds);
            const Figures canvas = run(&view, "canvas", objects, seconds);
            if (peer.frames == 0 || canvas.frames == 0 || peer.paintMs < 0 || canvas.paintMs < 0)
                benchpairs::Fail("a subject drew no frame");
            updPeer.push_back(peer.updateMs), updCanvas.push_back(canvas.updateMs);
            paintPeer.push_back(peer.paintMs), paintCanvas.push_back(canvas.paintMs);
            totalPeer.push_back(peer.updateMs + peer.paintMs), totalCanvas.push_back(canvas.updateMs + canvas.paintMs);
            latePeer += peer.late, lateCanvas += canvas.late;
        }
        const std::string n = std::to_string(objects) + " objects";
        benchpairs::PrintPair(n + ", update", "ms", "canvas", updCanvas, "peer", updPeer);
        benchpairs::PrintPair(n + ", paint", "ms", "canvas", paintCanvas, "peer", paintPeer, "(rasterised)");
        const double ratio = benchpairs::PrintPair(n + ", update + paint", "ms", "canvas", totalCanvas, "peer", totalPeer);
        std::printf("%-28s canvas %d  peer %d\n", (n + ", late frames").c_str(), lateCanvas, latePeer);
        const double canvasTotal = benchpairs::Summarize(totalCanvas).median;
        const bool ok = ratio <= 3 && (objects != 50 || canvasTotal < 16.7);
        std::printf("%-28s ratio %.2f%s: %s\n", (n + ", goal").c_str(), ratio,
                    objects == 50 ? (canvasTotal < 16.7 ? ", under 16.7 ms" : ", over 16.7 ms") : "", ok ? "met" : "missed");
        met = met && ok;
    }
    std::printf("overlay goal (update + paint within 3x of the peer; 16 canvases at 50 objects under 16.7 ms): %s\n",
                met ? "met" : "missed");
    return 0;
}

#include "bench_qml_overlay.moc"
