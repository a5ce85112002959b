import QtQuick 2.15

// Read-only constants shared by every document (reached as _GProperty_).
QtObject {
    readonly property int startLoadingQMLTime: 0
    readonly property int tipDelayDisplayTime: 600
    readonly property int showTipInterval: 1000
    readonly property string txtFamily: "Droid Sans Fallback"
    readonly property string snapshotDateTimeFormat: "yyyyMMdd_hhmmss"
    readonly property string sysDateFmt: Qt.locale().dateFormat(Locale.ShortFormat)
    readonly property size defaultMinSize: Qt.size(1024, 768)
    readonly property size loadingImgSize: Qt.size(70, 70)
    readonly property string doneImg: "qrc:/Kesl2/img/common/done.svg"
    readonly property string upArrowImg: "qrc:/Kesl2/img/common/arrow_up.svg"
    readonly property string downArrowImg: "qrc:/Kesl2/img/common/arrow_down.svg"
    readonly property string warningImg: "qrc:/Kesl2/img/common/warning.svg"
    readonly property string searchImg: "qrc:/Kesl2/img/common/search.svg"
    readonly property string stopImg: "qrc:/Kesl2/img/common/stop.svg"
    readonly property string previousImg: "qrc:/Kesl2/img/common/previous.svg"
    readonly property string nextImg: "qrc:/Kesl2/img/common/next.svg"
    readonly property string partialCheckImg: "qrc:/Kesl2/img/common/checkbox_partial.svg"

    readonly property QtObject treeNodeImg: QtObject {
        readonly property string station: "qrc:/Kesl2/img/tree/station.svg"
        readonly property string stationExpanded: "qrc:/Kesl2/img/tree/station_expanded.svg"
        readonly property string stationDisconnected: "qrc:/Kesl2/img/tree/station_disconnected.svg"
        readonly property string folder: "qrc:/Kesl2/img/tree/folder.svg"
        readonly property string folderOpen: "qrc:/Kesl2/img/tree/folder_open.svg"
        readonly property string folderPlaying: "qrc:/Kesl2/img/tree/folder_playing.svg"
        readonly property string bullet: "qrc:/Kesl2/img/tree/cam_bullet.svg"
        readonly property string bulletDisconnected: "qrc:/Kesl2/img/tree/cam_bullet_disconnected.svg"
        readonly property string bulletPlaying: "qrc:/Kesl2/img/tree/cam_bullet_playing.svg"
        readonly property string cube: "qrc:/Kesl2/img/tree/cam_cube.svg"
        readonly property string cubeDisconnected: "qrc:/Kesl2/img/tree/cam_cube_disconnected.svg"
        readonly property string cubePlaying: "qrc:/Kesl2/img/tree/cam_cube_playing.svg"
        readonly property string fixedDome: "qrc:/Kesl2/img/tree/cam_fixeddome.svg"
        readonly property string fixedDomeDisconnected: "qrc:/Kesl2/img/tree/cam_fixeddome_disconnected.svg"
        readonly property string fixedDomePlaying: "qrc:/Kesl2/img/tree/cam_fixeddome_playing.svg"
        readonly property string miniBox: "qrc:/Kesl2/img/tree/cam_minibox.svg"
        readonly property string miniBoxDisconnected: "qrc:/Kesl2/img/tree/cam_minibox_disconnected.svg"
        readonly property string miniBoxPlaying: "qrc:/Kesl2/img/tree/cam_minibox_playing.svg"
        readonly property string mobileDome: "qrc:/Kesl2/img/tree/cam_mobiledome.svg"
        readonly property string mobileDomeDisconnected: "qrc:/Kesl2/img/tree/cam_mobiledome_disconnected.svg"
        readonly property string mobileDomePlaying: "qrc:/Kesl2/img/tree/cam_mobiledome_playing.svg"
        readonly property string fisheye: "qrc:/Kesl2/img/tree/cam_fisheye.svg"
        readonly property string fisheyeDisconnected: "qrc:/Kesl2/img/tree/cam_fisheye_disconnected.svg"
        readonly property string fisheyePlaying: "qrc:/Kesl2/img/tree/cam_fisheye_playing.svg"
        readonly property string ptz: "qrc:/Kesl2/img/tree/cam_ptz.svg"
        readonly property string ptzDisconnected: "qrc:/Kesl2/img/tree/cam_ptz_disconnected.svg"
        readonly property string ptzPlaying: "qrc:/Kesl2/img/tree/cam_ptz_playing.svg"
        readonly property string videoServer: "qrc:/Kesl2/img/tree/cam_videoserver.svg"
        readonly property string videoServerDisconnected: "qrc:/Kesl2/img/tree/cam_videoserver_disconnected.svg"
        readonly property string videoServerPlaying: "qrc:/Kesl2/img/tree/cam_videoserver_playing.svg"
        readonly property string camera: "qrc:/Kesl2/img/tree/camera.svg"
        readonly property string cameraDisconnected: "qrc:/Kesl2/img/tree/camera_disconnected.svg"
        readonly property string cameraPlaying: "qrc:/Kesl2/img/tree/camera_playing.svg"
    }

    readonly property QtObject layoutSetup: QtObject {
        readonly property bool standalone: typeof uifEnv !== "undefined" && typeof framework !== "undefined" && framework !== null
                                           && framework.isStandalone && typeof StandalonePlayerPlugin !== "undefined"
        readonly property string defaultLayoutName: "equal_2x2.json"
        readonly property string dragDropMatchKey: "selfDefLayouts"
        readonly property int defaultLayoutCellNum: standalone ? StandalonePlayerPlugin.layoutCellNum : 4
        readonly property var defaultLayoutCellRect: standalone ? StandalonePlayerPlugin.layoutCellRect
                                                                : [[0, 0, 0.5, 0.5], [0.5, 0, 0.5, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]]
    }

    readonly property QtObject viewcell: QtObject {
        readonly property QtObject status: QtObject {
            readonly property int none: 0
            readonly property int disconnected: 1
            readonly property int connecting: 2
            readonly property int nopermision: 3
            readonly property int connected: 4
            readonly property int unsupportedCodec: 5
            readonly property int pause: 6
            readonly property int stop: 7
        }
        readonly property QtObject eStatus: status
        readonly property QtObject play: QtObject {
            readonly property int none: 0
            readonly property int play: 1
            readonly property int rewind: 2
            readonly property int pause: 3
            readonly property int nextFrame: 4
            readonly property int prevFrame: 5
        }
        readonly property QtObject ePlay: play
        readonly property QtObject codec: QtObject {
            readonly property string h264: "H.264"
            readonly property string mpeg4: "MPEG-4"
            readonly property string jpeg: "JPEG"
            readonly property string svc: "SVC"
            readonly property string videoDummy: "DMYV"
        }
        readonly property QtObject camStatusTextSize: QtObject {
            readonly property int small: 11
            readonly property int medium: 13
            readonly property int large: 14
        }
        readonly property var imageScales: [0.5, 0.75, 1.0]
        readonly property int pipImageRefreshPeriod: 5000
        readonly property real logoRatio: 1 / 9
        readonly property string recordingImg: "qrc:/Kesl2/img/viewcell/recording.svg"
        readonly property string connectingImg: "qrc:/Kesl2/img/viewcell/connecting.gif"
        readonly property string disconnectedImg: "qrc:/Kesl2/img/viewcell/disconnected.svg"
    }

    readonly property QtObject common: QtObject {
        readonly property int _MAIN_SCREEN_ID: -1
        readonly property string versionPrefix: "V"
        readonly property QtObject msgStates: QtObject {
            readonly property string init: "INIT"
            readonly property string ready: "READY"
        }
        readonly property var bezierCurve: [0.0063, 0.0156, 0.056, 0.45, 0.27, 0.709, 0.48, 0.969, 0.73, 1, 1, 1]
        readonly property int msgAnimationDuration: 300
        readonly property int updateNotifyShowDuration: 500
        readonly property int updateNotifyHideDuration: 250
        readonly property point tipOffset: Qt.point(0, 20)
        readonly property int shiftOffset: 20
        readonly property size msgBoxSize: Qt.size(400, 180)
        readonly property size notificationBoxSize: Qt.size(360, 120)
    }

    readonly property QtObject login: QtObject {
        readonly property string localIP: "127.0.0.1"
        readonly property string defaultPort: "4433"
        readonly property string authBasic: "basic"
        readonly property string authAD: "ad"
        readonly property int opportunity: 10
        readonly property int retryWaitSec: 30
        readonly property size pageSize: Qt.size(400, 520)
    }

    readonly property QtObject dragNDraop: QtObject {
        readonly property size boxSize: Qt.size(120, 32)
        readonly property color boxColor: "#3a78b0"
    }
    readonly property QtObject dialog: QtObject {
        readonly property size defaultSize: Qt.size(480, 320)
        readonly property color titleColor: "#e6e6e6"
    }
    readonly property QtObject ctrlPanelProp: QtObject {
        readonly property int searchBtnSize: 24
        readonly property string searchBtnImg: "qrc:/Kesl2/img/common/search.svg"
    }
    readonly property QtObject posSrchPanel: QtObject {
        readonly property int maxRecOfPage: 100
        readonly property string dateFmt: "MM/dd"
    }
    readonly property QtObject kvTreeView: QtObject {
        readonly property int rowHeight: 30
        readonly property color textColor: "#e6e6e6"
    }
    readonly property QtObject kvInputBox: QtObject {
        readonly property int height: 30
        readonly property QtObject inputStyle: QtObject {
            readonly property int normal: 0
            readonly property int password: 1
            readonly property int email: 2
            readonly property int multipleEmail: 3
            readonly property int number: 4
            readonly property int regularExpression: 5
            readonly property int sysName: 6
            readonly property int ip: 7
            readonly property int ipMask: 8
            readonly property int port: 9
            readonly property int duration: 10
            readonly property int keepRecordData: 11
            readonly property int presetName: 12
            readonly property int smtpUserName: 13
            readonly property int triggerDuration: 14
            readonly property int userAccount: 15
            readonly property int userNameInCam: 16
            readonly property int cameraName: 17
            readonly property int videoTitle: 18
            readonly property int uploadFolder: 19
            readonly property int ftpUserName: 20
            readonly property int receiverName: 21
            readonly property int hostName: 22
            readonly property int presetInterval: 23
            readonly property int domainName: 24
            readonly property int simplePassword: 25
        }
    }
}
