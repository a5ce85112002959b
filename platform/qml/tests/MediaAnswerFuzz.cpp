// Fuzzes what a media server sends back, as the video item's network back end reads it: the HTTP
// answer's header, then the multipart body, each cut into pieces of the sizes the input picks. The
// readers must stay inside their limits, never take a part back that was not whole, and keep
// one piece's verdict whatever the cutting: the same bytes in one piece give the same parts.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "MultipartReader.h"
#include "NetworkStream.h"

namespace {

struct Outcome
{
    bool headerFailed = false;
    bool headerComplete = false;
    bool bodyFailed = false;
    int parts = 0;
    bool ended = false;
};

// Takes the whole parts out; each is within the limit and as long as it said.
void take(MultipartReader *body, Outcome *o)
{
    MultipartReader::Part part;
    while (body->takePart(&part)) {
        bool ok = false;
        if (part.body.size() > 4096 || part.body.size() != part.headers.value("content-length").toLongLong(&ok) || !ok)
            std::abort();
        ++o->parts;
    }
}

// Reads data in pieces: each piece's size comes from cuts (cycled); 0 cuts means one piece.
Outcome Read(const QByteArray &data, const QByteArray &cuts)
{
    Outcome o;
    HttpAnswerHeader header(256, 2048, 16);
    std::unique_ptr<MultipartReader> body;
    int at = 0, cut = 0;
    while (at < data.size()) {
        const int n = cuts.isEmpty() ? data.size() : 1 + uchar(cuts[cut++ % cuts.size()]);
        const QByteArray piece = data.mid(at, n);
        at += piece.size();
        if (!body) {
            if (!header.feed(piece)) {
                o.headerFailed = true;
                return o;
            }
            if (!header.complete())
                continue;
            o.headerComplete = true;
            if (header.status() < 100 || header.status() > 599)
                std::abort();
            // The camera's lens facts: only the known keys, each of its kind.
            const QVariantMap lens = NetworkStream::lensFacts({{"camera", header.headers().value("x-camera")}});
            for (auto it = lens.cbegin(); it != lens.cend(); ++it) {
                const bool flag = it.key() == QLatin1String("fisheyeDewarp") || it.key() == QLatin1String("isStereoCamera")
                                  || it.key() == QLatin1String("isMultisensor");
                const bool record = it.key() == QLatin1String("fisheyeInfo") || it.key() == QLatin1String("stereoCameraInfo")
                                    || it.key() == QLatin1String("multisensorInfo")
                                    || it.key() == QLatin1String("deviceAngleInfo");
                if (flag ? it.value().userType() != QMetaType::Bool
                         : record ? it.value().userType() != QMetaType::QVariantMap
                                  : it.key() != QLatin1String("fieldMode") || it.value().userType() != QMetaType::Int)
                    std::abort();
            }
            body = std::make_unique<MultipartReader>(
                MultipartReader::boundaryOf(header.headers().value("content-type", "x; boundary=b")), 4096, 256);
            if (!body->feed(header.rest())) {
                o.bodyFailed = true;
                take(body.get(), &o);
                return o;
            }
        } else if (!body->feed(piece)) {
            // The parts whole before the fault stay readable, however the bytes were cut.
            o.bodyFailed = true;
            take(body.get(), &o);
            return o;
        }
        take(body.get(), &o);
        o.ended = body->ended();
    }
    if (!body && header.complete())
        std::abort();
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte: how many cut sizes follow; the rest is what the server sent.
    if (size == 0)
        return 0;
    const size_t k = std::min<size_t>(data[0] % 16, size - 1);
    const QByteArray cuts(reinterpret_cast<const char *>(data + 1), int(k));
    const QByteArray answer(reinterpret_cast<const char *>(data + 1 + k), int(size - 1 - k));
    const Outcome whole = Read(answer, QByteArray());
    const Outcome pieces = Read(answer, cuts);
    if (whole.headerFailed != pieces.headerFailed || whole.headerComplete != pieces.headerComplete ||
        whole.bodyFailed != pieces.bodyFailed || whole.parts != pieces.parts || whole.ended != pieces.ended)
        std::abort();
    return 0;
}
