#pragma once
// Random access to the pictures of one video file: frame(k) gives the k-th picture in
// presentation order as packed YUV 4:2:0.
//
// Cost: the next frame after the last decoded one costs one decode; any other frame costs a
// seek to the key frame at or before it and the decodes from there. With keepGroup set (stepping
// or playing backwards) the decoded pictures of that key-frame group are kept, so walking back
// through a group decodes it once; otherwise only the last picture is kept.
#include <QByteArray>
#include <QtGlobal>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <map>
#include <memory>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// One decoded picture in YUV 4:2:0. It holds a reference to the decoder's own buffer (no copy per
// frame); the decoder's buffer pool takes it back when the last holder lets go.
struct YuvFrame
{
    YuvFrame() = default;
    ~YuvFrame();
    YuvFrame(const YuvFrame &) = delete;
    YuvFrame &operator=(const YuvFrame &) = delete;

    // A plain picture of one colour (Y, U, V), e.g. black: 16, 128, 128.
    static std::shared_ptr<YuvFrame> filled(QSize size, int y, int u, int v);
    int width = 0;
    int height = 0;
    AVFrame *frame = nullptr;
    // The planes tightly packed, Y then U then V: packedSize() bytes.
    int packedSize() const;
    void copyTo(uchar *dst) const;
    // The picture as 32-bit RGB, scaled to `size` in the same pass unless it is empty (then the
    // picture's own size).
    QImage toImage(QSize size = QSize()) const;
};
using YuvFramePtr = std::shared_ptr<const YuvFrame>;

// A decoded picture as YUV 4:2:0: a reference to it when it is one already, else a conversion
// through *sws (made on the first call and kept for the next); null when memory runs out.
YuvFramePtr packYuv(const AVFrame *f, SwsContext **sws);

// A protected file (samples encrypted with AES-128 in counter mode, the Common Encryption layout)
// decodes only with its 16-byte key. The key is never in the file: whoever learns it (a password
// that opened the file) tells it here, and every decoder opened on that path afterwards uses it, so
// the pictures of a file opened by a password play wherever the file plays.
namespace ClipKeys {
// Sets the key of the file at `path` (as the decoder is given it); an empty key forgets it.
void set(const QString &path, const QByteArray &key);
QByteArray of(const QString &path);
} // namespace ClipKeys

class ClipDecoder
{
public:
    explicit ClipDecoder(const QString &path);
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder &) = delete;
    ClipDecoder &operator=(const ClipDecoder &) = delete;

    // The key to decrypt a protected file with, in place of the one ClipKeys holds for the path
    // (none: the file as it is, to tell whether it is protected); set before open().
    void setKey(const QByteArray &key)
    {
        m_key = key;
        m_keyGiven = true;
    }
    // Every damage the decoder notices is an error of frame(), not a picture mended from the
    // neighbours: set before open() where a picture must be what was recorded (a key check).
    void setStrict(bool on) { m_strict = on; }
    bool open(QString *error);
    // The file's pictures are protected and no key was given: they do not decode.
    bool isProtected() const { return m_protected; }
    QString path() const { return m_path; }
    int frameCount() const { return m_frameCount; }
    double fps() const { return m_fps; }
    QSize size() const { return m_size; }
    QString codecName() const { return m_codec; }
    double bitRate() const { return m_bitRate; }

    // Null with *error set when the file cannot give that picture (cut short, damaged).
    YuvFramePtr frame(int index, bool keepGroup, QString *error);
    // How many pictures were decoded so far (benchmarks).
    qint64 decodedCount() const { return m_decoded; }

private:
    bool seekTo(int index, QString *error);
    // Decodes the next picture into the cache; false at the end of the data or on an error.
    bool decodeNext(QString *error);
    int indexOf(qint64 pts) const;
    YuvFramePtr pack(const AVFrame *f);
    void close();

    QString m_path;
    QByteArray m_key;
    bool m_keyGiven = false;
    bool m_strict = false;
    bool m_protected = false;
    AVFormatContext *m_fmt = nullptr;
    AVCodecContext *m_dec = nullptr;
    AVFrame *m_frame = nullptr;
    AVPacket *m_pkt = nullptr;
    SwsContext *m_sws = nullptr;
    int m_stream = -1;
    double m_timeBase = 0;
    qint64 m_startPts = 0;
    double m_fps = 0;
    int m_frameCount = 0;
    QSize m_size;
    QString m_codec;
    double m_bitRate = 0;
    bool m_flushing = false;
    int m_lastIndex = -1; // index of the last decoded picture, -1 after a seek
    bool m_keepGroup = false;
    std::map<int, YuvFramePtr> m_cache;
    qint64 m_decoded = 0;
};
