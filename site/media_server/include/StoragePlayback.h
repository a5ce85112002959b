#pragma once
// Recordings of the site's storage folder played through the storage engine's player reader: a
// camera's location from a time, forward or backward, at a speed, and on into what the recorder is
// still writing when forward playback reaches the newest data.
#include "PlaybackRequest.h"
#include "SiteStorage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

struct t_zerc_loc_handle;
struct TZERC_TIMEPOINT_TZDS;

class StoragePlayback
{
public:
    struct Unit
    {
        QByteArray data; // one Annex B access unit; key frames carry their parameter sets
        bool key = false;
        qint64 recordMs = 0; // UTC
        qint64 cameraMs = 0; // UTC
    };
    enum class Status { Unit, Wait, End, Failed };

    ~StoragePlayback();

    // H.264's NAL unit type of a sequence parameter set: a key frame that lacks one gets the file's.
    static constexpr uint8_t kSps = 7;
    // Whether an Annex B access unit holds an H.264 NAL unit of `type`.
    static bool hasNal(const QByteArray &unit, uint8_t type);
    // A storage time point in milliseconds since 1970 (its zone fields aside).
    static qint64 msOf(const TZERC_TIMEPOINT_TZDS &t);

    // The reader of a camera's recording for a request; null with *status (404: nothing recorded
    // there, 503: the storage cannot be read) and a one-line *why.
    static std::unique_ptr<StoragePlayback> open(SiteStorage &storage, const QString &node,
                                                 const PlaybackRequest &request, int *status, QString *why);

    // The next access unit in playing order; Wait: none yet, the recorder is still writing; End: the
    // recording ends here; Failed with *why.
    Status next(Unit *unit, QString *why);

private:
    StoragePlayback() = default;

    t_zerc_loc_handle *m_location = nullptr;
    void *m_reader = nullptr;
    QByteArray m_parameterSets; // Annex B SPS and PPS of the file being read
};
