// Fuzzes the playback and export addresses' query as a client may send it: the parser either takes it, with
// every value inside its range, or refuses it with one line naming the parameter; the same query
// always gives the same verdict.
#include "PlaybackRequest.h"

#include <QUrlQuery>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    PlaybackRequest request;
    const QString why = request.parse(QUrlQuery(text));
    if (why.isEmpty()) {
        if (request.location < 0 || request.start < 0 || request.speed < -6 || request.speed > 6 ||
            (request.dir != 1 && request.dir != -1) || !(request.factor() > 0))
            std::abort();
        // The relay path's station ids never keep a brace or a leading '/'.
        const QString node = request.relayNode();
        if (node.contains(QLatin1Char('{')) || node.contains(QLatin1Char('}')) || node.startsWith(QLatin1Char('/')))
            std::abort();
    } else if (why.contains(QLatin1Char('\n')) || why.contains(QLatin1Char('\r')) || why.size() > 200) {
        std::abort();
    }
    PlaybackRequest again;
    if (again.parse(QUrlQuery(text)) != why)
        std::abort();
    // The export address's query, likewise: a taken span is never empty, reversed or over six hours.
    ExportRequest clip;
    const QString clipWhy = clip.parse(QUrlQuery(text));
    if (clipWhy.isEmpty()) {
        if (clip.location < 0 || clip.start < 0 || clip.end <= clip.start || clip.end - clip.start > ExportRequest::kLongestMs)
            std::abort();
    } else if (clipWhy.contains(QLatin1Char('\n')) || clipWhy.contains(QLatin1Char('\r')) || clipWhy.size() > 200) {
        std::abort();
    }
    return 0;
}
