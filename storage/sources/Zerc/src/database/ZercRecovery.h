#pragma once
// Recordings cut off by a crash: the true end of a media file that never got its movie box (its newest
// video packet, read with the growing-file reader), that end written into its rows, and the clean-up of
// a storage's latest date after a crash.
//
// Example: a media file started at record time 1,000.250 and camera time 5,000.100 whose newest video
// packet carries 5,030.900 ends at camera time 5,030.900 and record time 1,030.900.

#include "QUERNA_SQLite.h"
#include "ZercStatus.h"
#include "ZercTime.h"

#include <boost/filesystem/path.hpp>

#include <string>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

// End camera time = time of the newest video packet; true when it lies after the start (the end is 0.0
// otherwise). Opens, reads backwards from the newest packet and closes the file.
ZERC_API bool GetUnfinishMediaEndTime(const std::string& path, const TZERC_TIMEPOINT& startCamera,
                                      TZERC_TIMEPOINT& endCamera);
// As above, with the end record time moved by the same amount as the camera clock, but never past the
// file's last write when that lies between the start record time and that end (the record clock is then
// the machine's, and no packet of the file arrived after its last write).
ZERC_API bool ParseUnfinishMedia(const std::string& path, const TZERC_TIMEPOINT& startRecord,
                                 const TZERC_TIMEPOINT& startCamera, TZERC_TIMEPOINT& endRecord,
                                 TZERC_TIMEPOINT& endCamera);
// Writes the found end into the media-file row and moves its interval's end forward (or sets a missing
// one). No transaction of its own. 0 also when the file yields no end (nothing written); a failing update
// answers its status, so that a caller's transaction can be given up.
ZERC_API ZRESULT RecorveryUnfinishMedia(const TQUERNASO_WORKING_FN* table, void*& connection, uint64_t mfserial,
                                        uint64_t intervalserial, const std::string& path,
                                        const TZERC_TIMEPOINT& startRecord, const TZERC_TIMEPOINT& startCamera);
// The statement that sets the end of the intervals `where` picks to the end of their newest media-file row
// with an end (both clocks of the same row).
ZERC_API std::string IntervalsToNewestRow(const std::string& where);
// The same for every interval that ends before one of its rows.
ZERC_API std::string IntervalsToTheirRows();
// Deletes the media-file rows still without an end, the intervals of zero length no row names, and clears every
// interval's recording flag; each step runs whatever the one before answered (answers are logged).
ZERC_API void RecorveryUnfinishRecord(const TQUERNASO_WORKING_FN* table, void*& connection, const std::string& dbPath);
// For every location folder of <storage>/<date>: in one transaction of its day database <date>.db, first
// closes every media-file row without an end whose file still yields video (its real end); brings the
// newest closed row, when it is the newest row or of size 0 (its file went on into a row that yields
// nothing), back to its file's newest frame and gives it the file's size (the writer's last chunk dies
// with the recorder); moves every interval's end to its newest row where that ends later; then runs RecorveryUnfinishRecord. A storage path that is no folder: 0x80431603; otherwise 0 (failures of single
// databases are logged, the database is left as it was, and the walk goes on).
ZERC_API ZRESULT DeleteUnfinsihedPath(const TQUERNASO_WORKING_FN* table, const boost::filesystem::path& storage,
                                      const std::string& date);

}}}} // namespace KRVN::SDK::Zerc::Utility
