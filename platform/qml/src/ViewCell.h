#pragma once
// The video tile of the product's media module, without a decoder: it keeps what the views set,
// follows the play and connect commands with its states and signals, and draws nothing. The
// live/playback views grow it.
#include <QQuickItem>
#include <QVariant>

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
    Q_PROPERTY(QString cameraID MEMBER m_cameraID NOTIFY settingsChanged)
    Q_PROPERTY(double startTimestamp MEMBER m_startTimestamp NOTIFY settingsChanged)
    Q_PROPERTY(double endTimestamp MEMBER m_endTimestamp NOTIFY settingsChanged)
    Q_PROPERTY(int playbackType MEMBER m_playbackType NOTIFY settingsChanged)
    Q_PROPERTY(int playspeed MEMBER m_playspeed NOTIFY playspeedChanged)
    Q_PROPERTY(QObject* syncPlaybackGroup MEMBER m_syncPlaybackGroup NOTIFY settingsChanged)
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
    Q_PROPERTY(QVariant rulesResponse MEMBER m_rulesResponse NOTIFY settingsChanged)
    Q_PROPERTY(QVariant jsonRulesResponse MEMBER m_jsonRulesResponse NOTIFY settingsChanged)
    Q_PROPERTY(QVariant humanDetectionAreaResponse MEMBER m_humanDetectionAreaResponse NOTIFY settingsChanged)
    Q_PROPERTY(int playState MEMBER m_playState NOTIFY playStateChanged)
    Q_PROPERTY(QVariant playStateParam1 MEMBER m_playStateParam1 NOTIFY playStateChanged)
    Q_PROPERTY(QVariant playStateParam2 MEMBER m_playStateParam2 NOTIFY playStateChanged)
    Q_PROPERTY(double streamingTime MEMBER m_streamingTime NOTIFY streamingTimeChanged)
    Q_PROPERTY(double cameraLocalTime MEMBER m_cameraLocalTime NOTIFY cameraLocalTimeChanged)
    Q_PROPERTY(double recordingTime MEMBER m_recordingTime NOTIFY recordingTimeChanged)
    Q_PROPERTY(QString codec MEMBER m_codec NOTIFY streamInfoChanged)
    Q_PROPERTY(QString resolution MEMBER m_resolution NOTIFY streamInfoChanged)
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
    Q_PROPERTY(QVariant rules MEMBER m_rules NOTIFY metadataChanged)
    Q_PROPERTY(QVariant jsonRules MEMBER m_jsonRules NOTIFY metadataChanged)
    Q_PROPERTY(QVariant humanDetectionArea MEMBER m_humanDetectionArea NOTIFY metadataChanged)
    Q_PROPERTY(QVariant metadata MEMBER m_metadata NOTIFY metadataChanged)
    Q_PROPERTY(QVariant metj MEMBER m_metj NOTIFY metadataChanged)
    Q_PROPERTY(int connectStatus MEMBER m_connectStatus NOTIFY connectStatusChanged)

public:
    enum ConnStatus { ConnStatusDisconnected = 0, ConnStatusConnecting, ConnStatusConnected, ConnStatusAuthFail };
    Q_ENUM(ConnStatus)
    enum PlayState { PlayState_Stop = 0, PlayState_Playing, PlayState_Pause, PlayState_Rewinding };
    Q_ENUM(PlayState)
    // Ordered speed codes: 1x is 0, 8x is 3, 16x is 4.
    enum PlaySpeed { PlaySpeed_1x = 0, PlaySpeed_2x, PlaySpeed_4x, PlaySpeed_8x, PlaySpeed_16x };
    Q_ENUM(PlaySpeed)
    enum ResampleType { ResampleTypeBilinear = 0, ResampleTypeBicubic };
    Q_ENUM(ResampleType)
    enum ConnType { ConnTypeDarwin = 0 };
    Q_ENUM(ConnType)
    enum PlaybackType { PlaybackTypeDarwin = 0, PlaybackTypeLocalDB };
    Q_ENUM(PlaybackType)

    explicit ViewCell(QQuickItem *parent = nullptr);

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

signals:
    void settingsChanged();
    void playspeedChanged();
    void connectStatusChanged(int status);
    void playStateChanged(int state, const QVariant &playStateParam1);
    void oneFramePresented(double recordingTime);
    void streamingTimeChanged();
    void cameraLocalTimeChanged();
    void recordingTimeChanged();
    void streamInfoChanged();
    void metadataChanged();
    void snapshotCaptured(const QVariant &requestId, const QVariant &snapshot);
    void snapshotSaved(bool success, const QString &targetName);

private:
    void setConnect(int status);
    void setPlay(int state, const QVariant &param1);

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
    QString m_cameraID;
    double m_startTimestamp = 0;
    double m_endTimestamp = 0;
    int m_playbackType = 0;
    int m_playspeed = 0;
    QObject* m_syncPlaybackGroup = nullptr;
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
    int m_playState = 0;
    QVariant m_playStateParam1;
    QVariant m_playStateParam2;
    double m_streamingTime = 0;
    double m_cameraLocalTime = 0;
    double m_recordingTime = 0;
    QString m_codec;
    QString m_resolution;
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
    int m_connectStatus = 0;
};
