// Parse time of reply bodies of about 1 KB, 64 KB and 1 MB: the host's reply parser (outer body
// plus the payload text inside it, into QVariant) and Quodrel alone, against nlohmann-json doing the
// same two parses. Prints microseconds per reply, MB/s and the ratio against the peer.
#include "FrameworkMessageParser.h"
#include "Quodrel.h"

#include <nlohmann/json.hpp>

#include <QElapsedTimer>

#include <cstdio>
#include <string>

using namespace FrameworkMessageParserCommon;

namespace {

// A reply whose payload is a list of alarm-like rows, grown until the body reaches `target` bytes.
QString MakeReply(int target)
{
    QVariantList rows;
    QString body;
    int i = 0;
    for (;;) {
        rows.append(QVariantMap{{"id", i},
                                {"time", qlonglong(1700000000000LL + i * 1000)},
                                {"camera", QStringLiteral("Camera %1 \u00e9tage").arg(i % 17)},
                                {"score", 0.25 * (i % 9)},
                                {"acked", i % 2 == 0},
                                {"tags", QVariantList{"motion", "zone-" + QString::number(i % 5)}}});
        ++i;
        if (i % 4 == 0 || i < 8) {
            FrameworkMessageParser::ComposeDoRequestResponse("98B6752ABA104732A4A456A268213A8D", "searchAlarm", "0",
                                                             "ok", QVariantMap{{"rows", rows}}, body);
            if (body.toUtf8().size() >= target)
                return body;
        }
    }
}

template <typename F>
double MicrosPerCall(F&& f)
{
    // Warm up, then time enough calls to fill about 300 ms.
    f();
    int calls = 1;
    for (;;) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i)
            f();
        const qint64 ns = timer.nsecsElapsed();
        if (ns > 300000000LL)
            return double(ns) / 1000.0 / calls;
        calls *= 2;
    }
}

} // namespace

int main()
{
    std::printf("%-8s %10s %14s %14s %14s %8s %8s\n", "body", "bytes", "host us", "quodrel us", "nlohmann us",
                "host/nl", "quod/nl");
    bool sane = true;
    for (int target : {1024, 64 * 1024, 1024 * 1024}) {
        const QString reply = MakeReply(target);
        const std::string utf8 = reply.toStdString();

        const double host = MicrosPerCall([&] {
            MessengerRespData resp;
            if (!FrameworkMessageParser::ParseDoRequestRequestResponse(reply, resp))
                sane = false;
        });
        const double quodrel = MicrosPerCall([&] {
            QVariant outer, inner;
            if (!Quodrel::parse(reply, outer) ||
                !Quodrel::parse(outer.toMap().value(RequestResInfo).toString(), inner))
                sane = false;
        });
        const double peer = MicrosPerCall([&] {
            const nlohmann::json outer = nlohmann::json::parse(utf8);
            const nlohmann::json inner = nlohmann::json::parse(outer.at("RequestResInfo").get<std::string>());
            if (inner.is_null())
                sane = false;
        });
        const char* label = target == 1024 ? "1 KB" : target == 65536 ? "64 KB" : "1 MB";
        std::printf("%-8s %10zu %14.1f %14.1f %14.1f %8.2f %8.2f\n", label, utf8.size(), host, quodrel, peer,
                    host / peer, quodrel / peer);
        std::printf("%-8s %10s %11.1f MB/s %9.1f MB/s %9.1f MB/s\n", "", "", utf8.size() / host,
                    utf8.size() / quodrel, utf8.size() / peer);
    }
    return sane ? 0 : 1;
}
