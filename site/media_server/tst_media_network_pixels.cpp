// On screen: a 2 x 2 grid of video outputs streaming from the loopback media server: two live
// cameras, one recording and one refused login. The picture is saved for a look and its tiles'
// centres are checked against the cameras' colours.
#include "MediaBackend.h"
#include "MediaServer.h"
#include "ViewCell.h"
#include "MediaTestPaths.h"

#include <QColor>
#include <QDir>
#include <QQmlEngine>
#include <QQuickView>
#include <QtTest>

namespace {
const char *kGrid = R"(
import QtQuick 2.15
import QtMultimedia 5.15
import KExtension.ViewCell 1.0
Grid {
    columns: 2
    width: 640; height: 360
    Repeater {
        model: 4
        Rectangle {
            width: 320; height: 180
            color: "black"
            ViewCell { id: cell; objectName: "cell" + index; anchors.fill: parent }
            VideoOutput { anchors.fill: parent; source: cell; fillMode: VideoOutput.Stretch }
        }
    }
}
)";

// Repeater's delegates are children of the grid as items, not as objects.
ViewCell *findCell(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return qobject_cast<ViewCell *>(item);
    for (QQuickItem *child : item->childItems())
        if (ViewCell *c = findCell(child, name))
            return c;
    return nullptr;
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 10 && qAbs(a.green() - b.green()) <= 10 && qAbs(a.blue() - b.blue()) <= 10;
}
} // namespace

class tst_media_network_pixels : public QObject
{
    Q_OBJECT
private slots:
    void gridFromTheServer();
};

void tst_media_network_pixels::gridFromTheServer()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("missing display: this test draws on the display of the run (xvfb-run)");
    MediaServer server;
    QString error;
    QVERIFY2(server.loadFixture(qEnvironmentVariable("KESL_STREAM_FIXTURE_FILE"), &error), qPrintable(error));
    server.setClipFolder(qEnvironmentVariable("KESL_STREAM_CLIPS"));
    QVERIFY2(server.listenOn(QStringLiteral("127.0.0.1"), &error), qPrintable(error));
    MediaBackend::instance()->resetNetwork();

    qmlRegisterType<ViewCell>("KExtension.ViewCell", 1, 0, "ViewCell");
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(view.engine());
    component.setData(kGrid, QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("grid.qml"))));
    QQuickItem *root = qobject_cast<QQuickItem *>(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    view.setContent(QUrl(), &component, root);
    view.resize(640, 360);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QList<ViewCell *> cells;
    for (int i = 0; i < 4; ++i)
        cells << findCell(root, QStringLiteral("cell%1").arg(i));
    QVERIFY(!cells.contains(nullptr));
    QVector<int> frames(4, 0);
    for (int i = 0; i < 4; ++i) {
        ViewCell *c = cells[i];
        connect(c, &ViewCell::oneFramePresented, this, [&frames, i] { ++frames[i]; });
        c->setProperty("ip", QStringLiteral("127.0.0.1"));
        c->setProperty("rtspPort", int(server.serverPort()));
        c->setProperty("username", QStringLiteral("admin"));
        c->setProperty("password", i == 3 ? QStringLiteral("wrong") : QStringLiteral("Adm1n-pass"));
    }
    cells[0]->setProperty("urlList", QVariantList{QStringLiteral("/Media/Live/Normal?camera=C_1&streamindex=1")});
    cells[1]->setProperty("urlList", QVariantList{QStringLiteral("/Media/Live/Normal?camera=C_3&streamindex=1")});
    cells[3]->setProperty("urlList", QVariantList{QStringLiteral("/Media/Live/Normal?camera=C_4&streamindex=1")});
    cells[2]->setProperty("cameraID", 2); // Loc3: C_2
    cells[2]->setProperty("startTimestamp",
                          double(QDateTime::fromString(QStringLiteral("2026-01-05T10:00:10Z"), Qt::ISODate)
                                     .toMSecsSinceEpoch()));
    cells[0]->ConnectDataBroker();
    cells[1]->ConnectDataBroker();
    cells[2]->Play();
    cells[3]->ConnectDataBroker();
    QTRY_VERIFY_WITH_TIMEOUT(frames[0] >= 5 && frames[1] >= 5 && frames[2] >= 3, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(cells[3]->connectStatus(), int(ViewCell::ConnStatusDisconnected), 15000);
    QCOMPARE(frames[3], 0);
    // A few more frames, so that the outputs have painted them.
    const QVector<int> before = frames;
    QTRY_VERIFY_WITH_TIMEOUT(frames[0] > before[0] + 2 && frames[2] > before[2], 15000);

    const QImage shot = view.grabWindow();
    const QString dir = QString::fromUtf8(KESL_SCREENSHOT_DIR) + QStringLiteral("/tst_media_network_pixels");
    QDir().mkpath(dir);
    QVERIFY(shot.save(dir + QStringLiteral("/grid.png")));
    const QVector<QColor> want{QColor(QStringLiteral("#c83c28")), QColor(QStringLiteral("#3c64c8")),
                               QColor(QStringLiteral("#3ca050"))};
    const QPoint centres[4] = {{160, 90}, {480, 90}, {160, 270}, {480, 270}};
    const qreal dpr = shot.devicePixelRatio();
    for (int i = 0; i < 4; ++i) {
        const QColor got = shot.pixelColor(centres[i] * dpr);
        if (i < 3) {
            QVERIFY2(near(got, want[i]), qPrintable(QStringLiteral("tile %1: %2").arg(i).arg(got.name())));
        } else {
            for (const QColor &w : want)
                QVERIFY2(!near(got, w), qPrintable(got.name()));
            QVERIFY2(!near(got, QColor(QStringLiteral("#c8b43c"))), qPrintable(got.name()));
        }
    }
}

QTEST_MAIN(tst_media_network_pixels)
#include "tst_media_network_pixels.moc"
