#pragma once
// Stands in for the snapshot plug-in's picture source "image://camera_snapshot/<key>": a picture
// drawn per key (its colour follows the key, the key is written on it), 640 x 360 unless a test
// gives the key another size. A picture of a stereo camera's proportions (2560 x 960) is drawn as
// two views side by side, the left one darker, so that a view showing one half can be told apart.
// The harness serves the e-map plug-in's map pictures ("image://emap/<map id>", 1600 x 1200) with a
// second one whose key is written in the top left corner, so that the middle shows the colour.
//
// Clip mode (useClips): a key bound to a recording location and a time (bindClipTime) gives that
// location's camera clip at that time, as the media stand-in plays it, scaled to the asked size;
// a bound time without recording gives no picture. Keys never bound are drawn as above. Clips are
// decoded only when a picture is asked for, one decoder per clip kept for the next pictures.
#include <QColor>
#include <QHash>
#include <QMutex>
#include <QQuickImageProvider>
#include <QSize>

#include <map>
#include <memory>

#include "ClipDecoder.h"
#include "StreamFixture.h"

class CameraSnapshotProvider : public QQuickImageProvider
{
public:
    enum Caption { Centred, TopLeft };
    explicit CameraSnapshotProvider(QSize defaultSize = QSize(640, 360), Caption caption = Centred)
        : QQuickImageProvider(QQuickImageProvider::Image), m_defaultSize(defaultSize), m_caption(caption)
    {
    }

    ~CameraSnapshotProvider() override;

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // Pictures of later requests of `key` have this size (an invalid size: the default again).
    void setSize(const QString &key, const QSize &size);

    // Clip mode over a stream fixture document and the folder of its clips; false with *error set
    // (and the mode off) when the document cannot be read. stopClips(): drawn pictures again.
    bool useClips(const QString &fixtureFile, const QString &clipFolder, QString *error);
    void stopClips();
    bool clipMode() const;
    // Later pictures of `key` show `location` at time t (ms since the epoch, UTC), `size` big unless
    // the picture's user asks for a size (invalid: the clip's own); true when the location has a
    // recorded picture then. False (and nothing bound) outside clip mode.
    bool bindClipTime(const QString &key, const QString &location, double t, const QSize &size = QSize());

    static QImage draw(const QString &key, const QSize &size, Caption caption = Centred);
    // The colour a single-view picture of `key` is filled with.
    static QColor colourOf(const QString &key);

private:
    const QSize m_defaultSize;
    const Caption m_caption;
    QMutex m_lock; // pictures may be asked for from the engine's loader thread
    QHash<QString, QSize> m_sizes;

    struct ClipTime
    {
        QString location;
        double time = 0;
        QSize size;
    };
    // Null when the location has no picture at that time or the clip cannot give it.
    YuvFramePtr clipFrame(const ClipTime &at, QString *error);
    std::shared_ptr<const StreamFixture> m_fixture; // set in clip mode
    QString m_clipFolder;
    QHash<QString, ClipTime> m_clipTimes;
    std::map<QString, std::unique_ptr<ClipDecoder>> m_decoders; // by clip path
};
