#pragma once
// The QML type that carries the enums of the host's server-link signals. QML reads the value names
// as members of the type after `import com.korvane.frameworkcommon 1.0`.

#include <QObject>

class FrameworkCommon : public QObject {
    Q_OBJECT
public:
    // Fixed underlying type: the statuses and reasons arrive as integers from the transport and any
    // value up to the limits is passed on, also those without a name here.
    enum ConnectedStatus : int { Success = 0, ConnStatusOthers = 3 };
    Q_ENUM(ConnectedStatus)
    enum AuthFailReason : int { InvalidUserOrPass = 0, Timeout = 2, Others = 5 };
    Q_ENUM(AuthFailReason)

    // First call: creates the process-wide object and registers the QML type. Later calls: nothing.
    static void Init();

private:
    FrameworkCommon();
};
