// kesl_loopback_server: the test server as a program, for end-to-end runs and benchmarks.
//   kesl_loopback_server [--port N] [--secure] [--user U] [--password P] [--status N]
// Accepts the given credentials (admin / secret by default), answers every request with its own
// payload and return code "0", and echoes the SID of subscriptions. Prints the port it listens on.
#include "LoopbackServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOpt("port", "Port on 127.0.0.1 (0: any free one).", "port", "0");
    QCommandLineOption secureOpt("secure", "wss with a self-signed certificate made now.");
    QCommandLineOption userOpt("user", "User name to accept.", "user", "admin");
    QCommandLineOption passwordOpt("password", "Password to accept.", "password", "secret");
    QCommandLineOption statusOpt("status", "Connection status sent on sign-in.", "status", "0");
    parser.addOptions({portOpt, secureOpt, userOpt, passwordOpt, statusOpt});
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOpt).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "invalid port\n");
        return 1;
    }
    LoopbackServer server;
    server.setCredentials(parser.value(userOpt), parser.value(passwordOpt));
    server.setSignIn(LoopbackServer::SignIn::Check, parser.value(statusOpt).toInt());
    LoopbackServer::ReplyScript echo;
    echo.echoPayload = true;
    server.setDefaultReply(echo);
    if (!server.listen(parser.isSet(secureOpt), quint16(port))) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(server.lastError()));
        return 1;
    }
    std::printf("listening on 127.0.0.1:%u%s\n", unsigned(server.port()), qPrintable(LoopbackServer::Path));
    std::fflush(stdout);
    return app.exec();
}
