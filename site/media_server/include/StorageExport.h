#pragma once
// A camera's recording over a span as one clip file: the storage engine's exporter reads the
// camera's location from the site's storage folder, and the packets go into an MPEG transport
// stream (H.264, stamped by their record times), which any player opens.
//
//   StorageExport::Clip clip;
//   int status = 0;
//   QString why;
//   if (StorageExport::make(storage, "C_1", from, to, &clip, &status, &why)) ... clip.data ...
//
// The clip begins with the first key frame the exporter hands out; a key frame the file stores
// without its parameter sets gets them from the file's codec information, as playback does. Cost:
// the whole clip is made in memory (at most kMaxBytes), linear in its packets.
#include "SiteStorage.h"

#include <QByteArray>
#include <QString>

class StorageExport
{
public:
    static constexpr qint64 kMaxBytes = qint64(256) * 1024 * 1024;

    struct Clip
    {
        QByteArray data; // the transport stream
        int frames = 0;
        qint64 firstMs = 0, lastMs = 0; // record times of its first and last picture, UTC
    };

    // False with *status (404: nothing recorded in the span, 413: more than kMaxBytes, 503: the
    // storage cannot be read, 500: the clip could not be made) and a one-line *why.
    static bool make(SiteStorage &storage, const QString &node, qint64 startMs, qint64 endMs, Clip *clip, int *status,
                     QString *why);
};
