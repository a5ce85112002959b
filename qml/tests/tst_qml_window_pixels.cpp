// What the main window draws on a real display (run under Xvfb with Mesa: grabs of the software
// renderer on the offscreen platform come back empty).
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

#include "KeslQmlResources.h"
#include "QmlTestHarness.h"
#include "QmlHarnessPaths.h"

class TstQmlWindowPixels : public QObject
{
    Q_OBJECT
private slots:
    void signInPageIsDrawn();
};

void TstQmlWindowPixels::signInPageIsDrawn()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || QGuiApplication::platformName() == QLatin1String("minimal"))
        QSKIP("missing display: run under xvfb-run");
    keslInitQmlResources();
    QQmlEngine engine;
    engine.addImportPath(QString::fromUtf8(KESL_QML_IMPORT_DIR));
    keslInstallQmlUrlFixup(&engine);
    auto *control = new BenchControl(&engine);
    QVERIFY(control->setUp());

    QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:///Kesl2/main.qml")));
    QScopedPointer<QObject> obj(c.create());
    QVERIFY2(obj, qPrintable(c.errorString()));
    auto *win = qobject_cast<QQuickWindow *>(obj.data());
    QVERIFY(win);
    QVERIFY(QTest::qWaitForWindowExposed(win));
    QTest::qWait(300);
    const QImage img = win->grabWindow();
    QVERIFY(!img.isNull());
    QVERIFY(img.width() >= 1032 && img.height() >= 776);
    // the frame's background away from everything else (below the title bar's window buttons)
    QCOMPARE(img.pixelColor(20, 60).name(), QStringLiteral("#181a1c"));
    // the sign-in logo in the middle is drawn over it
    QVERIFY(img.pixelColor(img.width() / 2, img.height() / 2).name() != QStringLiteral("#181a1c"));
}

int main(int argc, char **argv)
{
    // Without a display the test skips instead of failing to open the platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TstQmlWindowPixels t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_qml_window_pixels.moc"
