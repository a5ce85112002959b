#pragma once
// The access units of one H.264 clip in Annex B form (key frames carry SPS and PPS), as a camera
// sends them: looping at the clip's end, or every unit once.
#include <QByteArray>
#include <QString>
#include <QVector>

struct AVBSFContext;
struct AVFormatContext;
struct AVPacket;

class AccessUnitReader
{
public:
    AccessUnitReader() = default;
    ~AccessUnitReader();
    AccessUnitReader(const AccessUnitReader &) = delete;
    AccessUnitReader &operator=(const AccessUnitReader &) = delete;

    bool open(const QString &path, QString *error);
    // The next access unit; false with *error when the clip gives none.
    bool next(QByteArray *unit, bool *key, QString *error);

    struct Unit
    {
        QByteArray data;
        bool key = false;
    };
    // Every access unit of the clip once, in order: recordings are walked both ways.
    bool readAll(QVector<Unit> *out, QString *error);

    int width() const { return m_width; }
    int height() const { return m_height; }
    qint64 bitrate() const { return m_bitrate; }

private:
    AVFormatContext *m_fmt = nullptr;
    AVBSFContext *m_bsf = nullptr;
    AVPacket *m_pkt = nullptr;
    int m_stream = -1;
    bool m_loop = true;
    int m_width = 0, m_height = 0;
    qint64 m_bitrate = 0;
};
