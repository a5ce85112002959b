#pragma once
// The client's settings file keeps the stored sign-in, and with auto sign-in the password's hash,
// which the server takes as the password: only its owner may read it. It is also read at start, so
// a name that is not a plain file (a FIFO, a device) must not stall the program in open().

#include <QString>

namespace PrivateSettingsFile {

// Makes `path` fit to hold a secret: its folder is created with mode 0700 (an existing one of
// ours is narrowed to it), the file is created empty with mode 0600 when missing, and an existing
// one is narrowed to 0600. False with a message in `error` when the folder cannot be made or the
// name is not a regular file; nothing blocks on the way (the file is opened without waiting).
bool Prepare(const QString& path, QString* error);

} // namespace PrivateSettingsFile
