#pragma once
// Data that has to be on the disk before a row that describes it is committed: a media file's bytes
// (fdatasync) and the folder entries that name a new file or folder (fsync of the folder). The page
// cache survives a killed process but not a power cut: a committed row whose file is still in the
// cache points at an empty or short file after one.

#include <string>

namespace KRVN { namespace SDK { namespace Zerc { namespace Utility {

// fdatasync of the file at `path`; false with the reason in `error` when it cannot be opened or synced.
bool SyncFileData(const std::string& path, std::string& error);
// fsync of the folder at `path`, so that the entries made in it (new files, new folders) last.
bool SyncFolder(const std::string& path, std::string& error);

}}}} // namespace KRVN::SDK::Zerc::Utility
