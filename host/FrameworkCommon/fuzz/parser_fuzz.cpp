// Fuzzes one of the parsers the host runs on text from the server (chosen at build time). Whatever
// the input, the parser must return without a crash, and a failed parse must leave the presence-
// checked fields alone.
#include "FrameworkMessageParser.h"

#include <cstdint>
#include <cstdlib>

using namespace FrameworkMessageParserCommon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes), int(size));
#if defined(FUZZ_ParseDoRequestRequestResponse)
    MessengerRespData resp;
    resp.retCode = QStringLiteral("sentinel");
    const bool ok = FrameworkMessageParser::ParseDoRequestRequestResponse(text, resp);
    if (ok && !resp.config)
        abort();
    if (!resp.config && resp.retCode != QStringLiteral("sentinel"))
        abort(); // fields written without passing the checks
#elif defined(FUZZ_ParseSubscribeEventResponse)
    QString sid = QStringLiteral("sentinel");
    if (!FrameworkMessageParser::ParseSubscribeEventResponse(text, sid) && sid != QStringLiteral("sentinel"))
        abort();
#elif defined(FUZZ_ParseUnsubscribeEventResponse)
    QString sid = QStringLiteral("sentinel");
    if (!FrameworkMessageParser::ParseUnsubscribeEventResponse(text, sid) && sid != QStringLiteral("sentinel"))
        abort();
#elif defined(FUZZ_ParseEventNotify)
    EventNotifyData data;
    data.eventType = QStringLiteral("sentinel");
    const bool ok = FrameworkMessageParser::ParseEventNotify(text, data);
    if (ok != bool(data.config))
        abort();
    if (!ok && data.eventType != QStringLiteral("sentinel"))
        abort();
#elif defined(FUZZ_ParseEventNotifyFromSubstation)
    EventNotifyDataFromSubstation data;
    data.eventType = QStringLiteral("sentinel");
    data.pluginID = QStringLiteral("sentinel");
    const bool ok = FrameworkMessageParser::ParseEventNotifyFromSubstation(text, data);
    if (!ok && (data.eventType != QStringLiteral("sentinel") || data.pluginID != QStringLiteral("sentinel")))
        abort();
#else
#error "choose a parser with FUZZ_<name>"
#endif
    return 0;
}
