#pragma once
// The heat-map fetcher's interface: for one camera at a time, its geometry, heat-map data, snapshot
// and capability, fetched straight from the camera over HTTP. Every operation returns whether its
// request was started; a started request answers exactly once through its callback with
// (success, the request path that answered, the value).

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

#if defined(KESL_BUILDING_HEATMAPFETCHER)
#define HEATMAPFETCHER_EXPORT __attribute__((visibility("default")))
#else
#define HEATMAPFETCHER_EXPORT
#endif

// Keys shared with the caller: the argument map of GetAllData and its result map.
namespace HeatmapFetcherCommon {
inline constexpr char ARG_CAM_ID[] = "camId";
inline constexpr char ARG_START_TIME_STAMP[] = "startTimeStamp";
inline constexpr char ARG_END_TIME_STAMP[] = "endTimeStamp";
inline constexpr char ARG_FOV[] = "fov";
inline constexpr char ARG_PROJECT[] = "project";
inline constexpr char ARG_TRANSLATION[] = "translation";
inline constexpr char ARG_HEATMAP_DATA[] = "heatmapData";
inline constexpr char ARG_SNAPSHOT[] = "snapshot";

// The camera's paths, as the callbacks report them.
inline constexpr char URL_GETCAMFOV[] = "/VCA/Camera/Fov";
inline constexpr char URL_GETCAMHEIGHT[] = "/VCA/Camera/Profile/CameraHeight";
inline constexpr char URL_GETCAMMATRIX[] = "/VCA/Camera/Project";
inline constexpr char URL_GET_TRANSLATION_TO_MASTER[] = "/VCA/Stitching/StitchInfo/TranslationToMaster";
inline constexpr char URL_GETHEATMAPDATA[] = "/VCA/Data/DB/Heatmap?StartTime=%1&EndTime=%2";
inline constexpr char URL_GET_CAM_SNAPSHOT[] = "/cgi-bin/viewer/video.jpg";
inline constexpr char URL_GET_IS_HEATMAP[] = "/cgi-bin/admin/getparam.cgi?package_vca_capability_feature";
} // namespace HeatmapFetcherCommon

// Keys of the field-of-view result.
namespace HeatmapCommon {
inline constexpr char ARG_WIDTH[] = "Width";
inline constexpr char ARG_HEIGHT[] = "Height";
} // namespace HeatmapCommon

class HEATMAPFETCHER_EXPORT IHeatmapFetcher {
public:
    using Callback = std::function<void(bool success, const QString& path, const QVariant& data)>;

    // {"Width": int, "Height": int}
    virtual bool GetCameraFOV(const QString& camId, Callback callback) = 0;
    // The mounting height, a 64-bit integer (0 when the camera does not report one).
    virtual bool GetCameraHeight(const QString& camId, Callback callback) = 0;
    // The projection reply as the camera sends it (JSON as variant).
    virtual bool GetCameraMatrix(const QString& camId, Callback callback) = 0;
    // The translation to the master camera as the camera sends it (JSON as variant).
    virtual bool GetTranslationToMaster(const QString& camId, Callback callback) = 0;
    // The heat-map data between the two times (JSON as variant).
    virtual bool GetHeatmapData(const QString& camId, qint64 startTime, qint64 endTime, Callback callback) = 0;
    // The picture's bytes.
    virtual bool GetCameraSnapshot(const QString& camId, Callback callback) = 0;
    // Whether the camera reports the heat-map feature (bool).
    virtual bool GetIsHeatmap(const QString& camId, Callback callback) = 0;
    // Field of view, projection, translation, heat-map data and snapshot one after another, reported
    // once: (no part failed, the last answering path, {part name: value} of the parts that succeeded).
    virtual bool GetAllData(const QVariantMap& args, Callback callback) = 0;
    // Whether the camera map marks the camera as a heat-map camera; sends nothing.
    virtual bool IsHeatmapCamera(const QString& camId) = 0;

    virtual ~IHeatmapFetcher() = default;
};
