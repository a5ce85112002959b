#pragma once
// The video item of the media module: opens a camera's live stream or plays a location's
// recording from a media server over the network (or from the host's own source, MediaSource),
// decodes the pictures with libavcodec and hands YUV 4:2:0 frames to its videoSurface, so that a
// VideoOutput whose source is the item shows them.
//
// Settings apply at the next connect or play. Every state signal goes out on a later turn of the
// event loop, never inside the call that caused it, in the order of the calls.
//
// Playback: frames carry recordingTime from startTimestamp on, moving by 2^playspeed times the
// elapsed time (above 1x frames are taken further apart rather than more often). Alone the item
// skips the gaps between recordings; in a SyncPlaybackGroup it follows the group's clock and
// shows "dummy" frames where it has no recording.
#include <QAbstractVideoSurface>
#include <QPointer>
#include <QQuickItem>
#include <QSize>
#include <QVariant>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>

#include "ClipDecoder.h"
#include "NetworkStream.h"

class MediaSource;
class MediaWorker;
class SyncPlaybackGroup;

class ViewCell : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString ip MEMBER m_ip NOTIFY settingsChanged)
    Q_PROPERTY(int rtspPort MEMBER m_rtspPort NOTIFY settingsChanged)
    Q_PROPERTY(QString username MEMBER m_username NOTIFY settingsChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY settingsChanged)
    Q_PROPERTY(bool windowsADAuth MEMBER m_windowsADAuth NOTIFY settingsChanged)
    Q_PROPERTY(bool sslEnable MEMBER m_sslEnable NOTIFY settingsChanged)
    Q_PROPERTY(QString relayPath MEMBER m_relayPath NOTIFY settingsChanged)
    Q_PROPERTY(QVariant urlList MEMBER m_urlList NOTIFY settingsChanged)
    Q_PROPERTY(QVariant streamList MEMBER m_streamList NOTIFY settingsChanged)
    Q_PROPERTY(int connectionType MEMBER m_connectionType NOTIFY settingsChanged)
    Q_PROPERTY(int cameraID MEMBER m_cameraID NOTIFY settingsChanged)
    Q_PROPERTY(double startTimestamp MEMBER m_startTimestamp NOTIFY settingsChanged)
    Q_PROPERTY(double endTimestamp MEMBER m_endTimestamp NOTIFY settingsChanged)
    Q_PROPERTY(int playbackType MEMBER m_playbackType NOTIFY settingsChanged)
    Q_PROPERTY(int playspeed READ playspeed WRITE setPlayspeed NOTIFY playspeedChanged)
    Q_PROPERTY(QObject *syncPlaybackGroup READ syncPlaybackGroup WRITE setSyncPlaybackGroup NOTIFY settingsChanged)
    Q_PROPERTY(bool normalPost MEMBER m_normalPost NOTIFY settingsChanged)
    Q_PROPERTY(bool seamlessOn MEMBER m_seamlessOn NOTIFY settingsChanged)
    Q_PROPERTY(bool isLocalTime MEMBER m_isLocalTime NOTIFY settingsChanged)
    Q_PROPERTY(bool audioOn MEMBER m_audioOn NOTIFY settingsChanged)
    Q_PROPERTY(double volume MEMBER m_volume NOTIFY settingsChanged)
    Q_PROPERTY(int threadCount MEMBER m_threadCount NOTIFY settingsChanged)
    Q_PROPERTY(int resampleType MEMBER m_resampleType NOTIFY settingsChanged)
    Q_PROPERTY(bool videoFollowsItemSize MEMBER m_videoFollowsItemSize NOTIFY settingsChanged)
    Q_PROPERTY(bool hardwareAccelerationH264 MEMBER m_hardwareAccelerationH264 NOTIFY settingsChanged)
    Q_PROPERTY(bool hardwareAccelerationMP4V MEMBER m_hardwareAccelerationMP4V NOTIFY settingsChanged)
    Q_PROPERTY(bool hardwareAccelerationHEVC MEMBER m_hardwareAccelerationHEVC NOTIFY settingsChanged)
    // The camera's analytics rules (XML, or JSON) and person-detection area (JSON) as its server
    // answers them; they apply at the connect or play, and again when they change while the item
    // plays (the answer usually comes after the stream opened).
    Q_PROPERTY(QVariant rulesResponse READ rulesResponse WRITE setRulesResponse NOTIFY settingsChanged)
    Q_PROPERTY(QVariant jsonRulesResponse READ jsonRulesResponse WRITE setJsonRulesResponse NOTIFY settingsChanged)
    Q_PROPERTY(QVariant humanDetectionAreaResponse READ humanDetectionAreaResponse WRITE setHumanDetectionAreaResponse
                   NOTIFY settingsChanged)
    Q_PROPERTY(QAbstractVideoSurface *videoSurface READ videoSurface WRITE setVideoSurface NOTIFY videoSurfaceChanged)
    Q_PROPERTY(int playState READ playState NOTIFY playStateChanged)
    Q_PROPERTY(int playStateParam1 READ playStateParam1 NOTIFY playStateChanged)
    Q_PROPERTY(int playStateParam2 READ playStateParam2 NOTIFY playStateChanged)
    Q_PROPERTY(double streamingTime READ streamingTime NOTIFY streamingTimeChanged)
    Q_PROPERTY(double cameraLocalTime READ cameraLocalTime NOTIFY cameraLocalTimeChanged)
    Q_PROPERTY(double recordingTime READ recordingTime NOTIFY recordingTimeChanged)
    Q_PROPERTY(QString codec MEMBER m_codec NOTIFY streamInfoChanged)
    Q_PROPERTY(QSize resolution MEMBER m_resolution NOTIFY streamInfoChanged)
    Q_PROPERTY(double framerate MEMBER m_framerate NOTIFY streamInfoChanged)
    Q_PROPERTY(double bitrate MEMBER m_bitrate NOTIFY streamInfoChanged)
    Q_PROPERTY(bool fisheyeDewarp MEMBER m_fisheyeDewarp NOTIFY streamInfoChanged)
    Q_PROPERTY(QVariant fisheyeInfo MEMBER m_fisheyeInfo NOTIFY streamInfoChanged)
    Q_PROPERTY(bool isStereoCamera MEMBER m_isStereoCamera NOTIFY streamInfoChanged)
    Q_PROPERTY(QVariant stereoCameraInfo MEMBER m_stereoCameraInfo NOTIFY streamInfoChanged)
    Q_PROPERTY(bool isMultisensor MEMBER m_isMultisensor NOTIFY streamInfoChanged)
    Q_PROPERTY(QVariant multisensorInfo MEMBER m_multisensorInfo NOTIFY streamInfoChanged)
    Q_PROPERTY(QVariant deviceAngleInfo MEMBER m_deviceAngleInfo NOTIFY streamInfoChanged)
    Q_PROPERTY(int fieldMode MEMBER m_fieldMode NOTIFY streamInfoChanged)
    Q_PROPERTY(QVariant motionDetectionAlerts MEMBER m_motionDetectionAlerts NOTIFY metadataChanged)
    Q_PROPERTY(QVariant rules MEMBER m_rules NOTIFY rulesChanged)
    Q_PROPERTY(QVariant jsonRules MEMBER m_jsonRules NOTIFY jsonRulesChanged)
    Q_PROPERTY(QVariant humanDetectionArea MEMBER m_humanDetectionArea NOTIFY metadataChanged)
    Q_PROPERTY(QVariant metadata MEMBER m_metadata NOTIFY metadataChanged)
    // Told apart from the rest: the overlay reads a change to no metj as "clear the objects", which
    // must not follow every change of the XML metadata.
    Q_PROPERTY(QVariant metj MEMBER m_metj NOTIFY metjChanged)
    Q_PROPERTY(int connectStatus READ connectStatus NOTIFY connectStatusChanged)

public:
    enum ConnStatus { ConnStatusDisconnected = 0, ConnStatusConnecting, ConnStatusConnected, ConnStatusAuthFail };
    Q_ENUM(ConnStatus)
    enum PlayState { PlayState_Stop = 0, PlayState_Playing, PlayState_Pause };
    Q_ENUM(PlayState)
    // Speed codes: 2^code times real time; a higher speed compares greater.
    enum PlaySpeed {
        PlaySpeed_1_64x = -6, PlaySpeed_1_32x, PlaySpeed_1_16x, PlaySpeed_1_8x, PlaySpeed_1_4x, PlaySpeed_1_2x,
        PlaySpeed_1x, PlaySpeed_2x, PlaySpeed_4x, PlaySpeed_8x, PlaySpeed_16x, PlaySpeed_32x, PlaySpeed_64x
    };
    Q_ENUM(PlaySpeed)
    enum ResampleType { ResampleTypeBilinear = 0, ResampleTypeBicubic };
    Q_ENUM(ResampleType)
    enum ConnType { ConnTypeDarwin = 0 };
    Q_ENUM(ConnType)
    enum PlaybackType { PlaybackTypeDarwin = 0, PlaybackTypeLocalDB };
    Q_ENUM(PlaybackType)
    // Stop reasons (playStateParam1 / playStateParam2).
    enum { StopNoStatus = 1, StopStreamingSendStop = 7, StopTcpBye = 108, StopUdpBye = 109, StopHttpBye = 110 };

    explicit ViewCell(QQuickItem *parent = nullptr);
    ~ViewCell() override;

    Q_INVOKABLE void ConnectDataBroker();
    Q_INVOKABLE void DisconnectDataBroker();
    Q_INVOKABLE void Play();
    Q_INVOKABLE void Rewind();
    Q_INVOKABLE void Pause();
    Q_INVOKABLE void Stop();
    Q_INVOKABLE void NextFrame();
    Q_INVOKABLE void PrevFrame();
    Q_INVOKABLE void Snapshot(const QVariant &id);
    Q_INVOKABLE void SaveSnapshot(const QString &path, const QString &fileName, const QString &format, int quality);

    int playspeed() const { return m_playspeed; }
    void setPlayspeed(int code);
    QVariant rulesResponse() const { return m_rulesResponse; }
    void setRulesResponse(const QVariant &v) { setAnalyticsSetting(&m_rulesResponse, v); }
    QVariant jsonRulesResponse() const { return m_jsonRulesResponse; }
    void setJsonRulesResponse(const QVariant &v) { setAnalyticsSetting(&m_jsonRulesResponse, v); }
    QVariant humanDetectionAreaResponse() const { return m_humanDetectionAreaResponse; }
    void setHumanDetectionAreaResponse(const QVariant &v) { setAnalyticsSetting(&m_humanDetectionAreaResponse, v); }
    QObject *syncPlaybackGroup() const { return m_syncPlaybackGroup; }
    void setSyncPlaybackGroup(QObject *group);
    QAbstractVideoSurface *videoSurface() const { return m_surface; }
    void setVideoSurface(QAbstractVideoSurface *surface);
    int playState() const { return m_playState; }
    int playStateParam1() const { return m_playStateParam1; }
    int playStateParam2() const { return m_playStateParam2; }
    double streamingTime() const { return m_streamingTime; }
    double cameraLocalTime() const { return m_cameraLocalTime; }
    double recordingTime() const { return m_recordingTime; }
    int connectStatus() const { return m_connectStatus; }

    // What the item was told (its settings).
    QString ip() const { return m_ip; }
    int rtspPort() const { return m_rtspPort; }
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    bool sslEnable() const { return m_sslEnable; }
    QString relayPath() const { return m_relayPath; }
    QVariant urlList() const { return m_urlList; }
    QVariant streamList() const { return m_streamList; }
    int cameraID() const { return m_cameraID; }
    double startTimestamp() const { return m_startTimestamp; }
    double endTimestamp() const { return m_endTimestamp; }
    int playbackType() const { return m_playbackType; }
    SyncPlaybackGroup *group() const;

    // For the item's source (MediaSource): the state and pictures it brings.
    // Runs fn on a later turn of the event loop, after the calls queued before it.
    void later(std::function<void()> fn);
    void flushNotifications();
    void notifyConnect(int status);
    void notifyPlay(int state, int param1, int param2);
    // The stream's facts; lensFacts: fisheye, stereo, multi-sensor and field mode.
    void setStreamInfo(const QString &codec, QSize size, double fps, double bitrate, const QVariantMap &lensFacts);
    void showLive(const YuvFramePtr &frame, double serverTime, double cameraTime);
    void showRecording(const YuvFramePtr &frame, const QString &codec, double recordingTime, double serverTime);
    // What the stream delivers besides pictures: any of metadata, metj, motionDetectionAlerts and
    // humanDetectionArea (the keys of record).
    void takeStreamData(const QVariantMap &record);
    // The camera's analytics as the item's settings give them (the source's rules when none).
    void applyAnalytics(const QString &cameraId);
    MediaWorker *worker();
    // The camera the item shows now (live or played back); empty when idle.
    QString currentCamera() const;

    // The last presented picture (null before any); snapshots and tests read it.
    YuvFramePtr lastFrame() const { return m_lastFrame; }
    // Pictures decoded by this item so far (benchmarks).
    qint64 decodedCount() const;

signals:
    void settingsChanged();
    void playspeedChanged();
    void videoSurfaceChanged();
    void connectStatusChanged(int eStatus);
    void playStateChanged(int eState, int playStateParam1);
    void oneFramePresented(qint64 recordingTime);
    void streamingTimeChanged();
    void cameraLocalTimeChanged();
    void recordingTimeChanged();
    void streamInfoChanged();
    void metadataChanged();
    void metjChanged();
    void rulesChanged();
    void jsonRulesChanged();
    void snapshotCaptured(int requestId, const QString &snapshot);
    void snapshotSaved(bool success, const QString &targetName);

private:
    enum class Mode { Idle, Live, Playback };
    // The source that serves the item now; null: the network does.
    static MediaSource *source();
    // The command goes into the source's log; its number for the outcome (-1: no source).
    int logCommand(const QString &name, const QVariantList &arguments = {});
    void logOutcome(int command, const QString &result);
    void endLive(const QString &why);
    // Live from a media server over the network.
    void connectNetwork(int entry);
    // Playback from a media server (entry: the command's number, -1 for none).
    // step: one frame only, the first after the one on screen in `dir` (the start time before any),
    // then paused with nothing more asked of the server
    void playNetwork(int entry, int dir, bool step = false);
    // The server's address for a path and query; empty with *why when the settings cannot name one.
    QUrl serverUrl(const QString &path, const QString &query, QString *why) const;
    NetworkStream::Request networkRequest(const QUrl &url) const;
    void closeNetwork();
    // Forgets the analytics metadata a network stream sent (a new session, a stop).
    void dropStreamMetadata();
    void showRecorded(const NetworkStream::Frame &f);
    void showGroupNewestFirst();
    // Shows a frame of the stream unless a step still waits for a later one (an earlier one
    // backward); false once a step showed its frame and closed the stream.
    bool takeRecorded(const NetworkStream::Frame &f);
    void startPlayback(int dir);
    void step(int dir);
    void present(const YuvFramePtr &frame, const QString &codec);
    // The lens and sensor facts (fisheye, stereo, multi-sensor, field mode) of a stream.
    void applyLensFacts(const QVariantMap &facts);
    void setAnalyticsSetting(QVariant *member, const QVariant &v);
    double speedFactor() const { return std::pow(2.0, m_playspeed); }

    QString m_ip;
    int m_rtspPort = 554;
    QString m_username;
    QString m_password;
    bool m_windowsADAuth = false;
    bool m_sslEnable = false;
    QString m_relayPath;
    QVariant m_urlList;
    QVariant m_streamList;
    int m_connectionType = 0;
    int m_cameraID = -1;
    double m_startTimestamp = 0;
    double m_endTimestamp = 0;
    int m_playbackType = 0;
    int m_playspeed = 0;
    QPointer<QObject> m_syncPlaybackGroup;
    bool m_normalPost = false;
    bool m_seamlessOn = false;
    bool m_isLocalTime = false;
    bool m_audioOn = false;
    double m_volume = 1.0;
    int m_threadCount = 1;
    int m_resampleType = 0;
    bool m_videoFollowsItemSize = true;
    bool m_hardwareAccelerationH264 = false;
    bool m_hardwareAccelerationMP4V = false;
    bool m_hardwareAccelerationHEVC = false;
    QVariant m_rulesResponse;
    QVariant m_jsonRulesResponse;
    QVariant m_humanDetectionAreaResponse;
    QPointer<QAbstractVideoSurface> m_surface;
    int m_playState = PlayState_Stop;
    int m_playStateParam1 = 0;
    int m_playStateParam2 = 0;
    double m_streamingTime = 0;
    double m_cameraLocalTime = 0;
    double m_recordingTime = 0;
    QString m_codec;
    QSize m_resolution;
    double m_framerate = 0;
    double m_bitrate = 0;
    bool m_fisheyeDewarp = false;
    QVariant m_fisheyeInfo;
    bool m_isStereoCamera = false;
    QVariant m_stereoCameraInfo;
    bool m_isMultisensor = false;
    QVariant m_multisensorInfo;
    QVariant m_deviceAngleInfo;
    int m_fieldMode = 0;
    QVariant m_motionDetectionAlerts;
    QVariant m_rules;
    QVariant m_jsonRules;
    QVariant m_humanDetectionArea;
    QVariant m_metadata;
    QVariant m_metj;
    int m_connectStatus = ConnStatusDisconnected;

    // The network session.
    Mode m_mode = Mode::Idle;
    QString m_liveCamera;
    int m_dir = 1;
    bool m_running = false;
    bool m_shown = false;     // a frame of this session was presented
    double m_lastShown = 0;   // its recording time
    YuvFramePtr m_lastFrame;
    QSize m_surfaceSize;

    std::deque<std::function<void()>> m_pending;
    bool m_flushQueued = false;
    std::unique_ptr<MediaWorker> m_worker;
    QPointer<NetworkStream> m_net;
    // Rewinding: the decoded pictures of the group of pictures coming in, shown newest first
    // once the group is whole (the next key frame or the end of the recording).
    QVector<NetworkStream::Frame> m_group;
    // A frame step over the network: its direction (0: none) and the recording time its frame is at
    // or after (forward), at or before (backward).
    int m_stepDir = 0;
    double m_stepTarget = 0;
};
