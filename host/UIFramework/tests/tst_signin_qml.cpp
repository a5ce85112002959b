// QML signs in and out through the host object "framework" against the loopback server on
// 127.0.0.1; the QML side is qml_signin/tst_signin.qml.
#include "HostTestPaths.h"

#include "LoopbackServer.h"
#include "Tessaline.h"
#include "UIFramework.h"

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include <cstdio>
#include <memory>

class Setup : public QObject {
    Q_OBJECT
public:
    Setup()
    {
        Tessaline::setTestTimeouts(300, 400);
        if (!server.listen())
            std::fprintf(stderr, "loopback server: %s\n", qPrintable(server.lastError()));
        ArgsInfo args;
        args.loadType = 1;
        args.isStandalone = true;
        args.qmlFile.clear();
        args.secureWebSocket = false;
        args.uiRemoteCtrlPort = ArgsInfo::kUrcpNotGiven;
        host = std::make_unique<UIFramework>(args, nullptr);
    }

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("framework"), host.get());
        engine->rootContext()->setContextProperty(QStringLiteral("serverPort"), int(server.port()));
        engine->rootContext()->setContextProperty(QStringLiteral("server"), this);
    }
    // The server's answer to the next sign-ins: "accept" with a status, "refuse" with a reason.
    void setSignIn(const QString& mode, int code)
    {
        server.setSignIn(mode == QLatin1String("refuse") ? LoopbackServer::SignIn::Refuse
                                                         : LoopbackServer::SignIn::Check,
                         code);
    }
    void dropAll() { server.abortAll(); }

private:
    LoopbackServer server;
    std::unique_ptr<UIFramework> host;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv); // the host object is a widget
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "signin", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_signin_qml.moc"
