#pragma once
// Making and releasing the host's one messenger. The host object calls these from its own
// CreateMessenger and ReleaseClientMessenger and wires the messenger's signals itself.

#include "IMessengerBase.h"

#include <QSharedPointer>

namespace MessengerFactory {

// Makes a PluginServerTessaline into `messenger` unless it already holds one (then true, nothing
// done). False when it cannot be made (any exception is caught); `messenger` is left empty then.
// Writes no log record: the host's own operations of the same names write their Enter/Leave pair
// and "%s, new PluginServerTessaline failed".
bool CreateMessenger(QSharedPointer<IMessengerBase>& messenger, bool ignoreSslErrors);

// Cuts every connection of the messenger's signals, to any receiver. The messenger stays alive.
void ReleaseClientMessenger(const QSharedPointer<IMessengerBase>& messenger);

} // namespace MessengerFactory
