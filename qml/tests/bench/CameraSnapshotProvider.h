#pragma once
// Stands in for the snapshot plug-in's picture source "image://camera_snapshot/<key>": a picture
// drawn per key (its colour follows the key, the key is written on it), 640 x 360 unless a test
// gives the key another size. A picture of a stereo camera's proportions (2560 x 960) is drawn as
// two views side by side, the left one darker, so that a view showing one half can be told apart.
// The bench serves the e-map plug-in's map pictures ("image://emap/<map id>", 1600 x 1200) with a
// second one whose key is written in the top left corner, so that the middle shows the colour.
#include <QColor>
#include <QHash>
#include <QMutex>
#include <QQuickImageProvider>
#include <QSize>

class CameraSnapshotProvider : public QQuickImageProvider
{
public:
    enum Caption { Centred, TopLeft };
    explicit CameraSnapshotProvider(QSize defaultSize = QSize(640, 360), Caption caption = Centred)
        : QQuickImageProvider(QQuickImageProvider::Image), m_defaultSize(defaultSize), m_caption(caption)
    {
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // Pictures of later requests of `key` have this size (an invalid size: the default again).
    void setSize(const QString &key, const QSize &size);

    static QImage draw(const QString &key, const QSize &size, Caption caption = Centred);
    // The colour a single-view picture of `key` is filled with.
    static QColor colourOf(const QString &key);

private:
    const QSize m_defaultSize;
    const Caption m_caption;
    QMutex m_lock; // pictures may be asked for from the engine's loader thread
    QHash<QString, QSize> m_sizes;
};
