import QtQuick 2.15
import "KorvQuick/KvInputBox"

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
    // the box of a tree row whose children are partly checked
    readonly property string chkBoxIndeterminateImg: "qrc:/Kesl2/img/common/checkbox_indeterminate.svg"

    // Tree node icons, named as the tree scripts ask for them (_dc: disconnected, Play: playing).
    readonly property QtObject treeNodeImg: QtObject {
        readonly property string station: "qrc:/Kesl2/img/icon_global_Station.svg"
        readonly property string station_exp: "qrc:/Kesl2/img/icon_global_Station_expand.svg"
        readonly property string station_dc: "qrc:/Kesl2/img/icon_global_Station_Disconnected.svg"
        readonly property string folder: "qrc:/Kesl2/img/icon_global_folder.svg"
        readonly property string folder_exp: "qrc:/Kesl2/img/icon_global_folder_expand.svg"
        readonly property string folderPlay: "qrc:/Kesl2/img/icon_global_folder_play.svg"
        readonly property string folderPlay_exp: "qrc:/Kesl2/img/icon_global_folder_play_expand.svg"
        readonly property string camera: "qrc:/Kesl2/img/icon_global_camera.svg"
        readonly property string camera_dc: "qrc:/Kesl2/img/icon_global_camera_Disconnected.svg"
        readonly property string cameraPlay: "qrc:/Kesl2/img/icon_global_camera_Play.svg"
        readonly property string bullets: "qrc:/Kesl2/img/icon_global_camera_Bullets.svg"
        readonly property string bullets_dc: "qrc:/Kesl2/img/icon_global_camera_Bullets_Disconnected.svg"
        readonly property string bulletsPlay: "qrc:/Kesl2/img/icon_global_camera_Bullets_Play.svg"
        readonly property string miniBox: "qrc:/Kesl2/img/icon_global_camera_MiniBox.svg"
        readonly property string miniBox_dc: "qrc:/Kesl2/img/icon_global_camera_MiniBox_Disconnected.svg"
        readonly property string miniBoxPlay: "qrc:/Kesl2/img/icon_global_camera_MiniBox_Play.svg"
        readonly property string ptz: "qrc:/Kesl2/img/icon_global_camera_PTZ.svg"
        readonly property string ptz_dc: "qrc:/Kesl2/img/icon_global_camera_PTZ_Disconnected.svg"
        readonly property string ptzPlay: "qrc:/Kesl2/img/icon_global_camera_PTZ_Play.svg"
        readonly property string cube: "qrc:/Kesl2/img/icon_global_camera_Cube.svg"
        readonly property string cube_dc: "qrc:/Kesl2/img/icon_global_camera_Cube_Disconnected.svg"
        readonly property string cubePlay: "qrc:/Kesl2/img/icon_global_camera_Cube_Play.svg"
        readonly property string mobileDome: "qrc:/Kesl2/img/icon_global_camera_MobileDome.svg"
        readonly property string mobileDome_dc: "qrc:/Kesl2/img/icon_global_camera_MobileDome_Disconnected.svg"
        readonly property string mobileDomePlay: "qrc:/Kesl2/img/icon_global_camera_MobileDome_Play.svg"
        readonly property string panoramicFE: "qrc:/Kesl2/img/icon_global_camera_PanoramicFishEye.svg"
        readonly property string panoramicFE_dc: "qrc:/Kesl2/img/icon_global_camera_PanoramicFishEye_Disconnected.svg"
        readonly property string panoramicFEPlay: "qrc:/Kesl2/img/icon_global_camera_PanoramicFishEye_Play.svg"
        readonly property string fixedDome: "qrc:/Kesl2/img/icon_global_camera_FixedDome.svg"
        readonly property string fixedDome_dc: "qrc:/Kesl2/img/icon_global_camera_FixedDome_Disconnected.svg"
        readonly property string fixedDomePlay: "qrc:/Kesl2/img/icon_global_camera_FixedDome_Play.svg"
        readonly property string vsOrNvr: "qrc:/Kesl2/img/icon_global_camera_VideoServer_or_NVR.svg"
        readonly property string vsOrNvr_dc: "qrc:/Kesl2/img/icon_global_camera_VideoServer_or_NVR_Disconnected.svg"
        readonly property string vsOrNvrPlay: "qrc:/Kesl2/img/icon_global_camera_VideoServer_or_NVR_Play.svg"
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
        readonly property color notifyBoxTitleColor: "#e6e6e6"
        readonly property color msgBoxBtnCancelColor: "#4d5357"
        readonly property size notifyBoxCloseBtnSize: Qt.size(24, 24)
        readonly property int notifyBoxCloseBtnTopMargin: 8
        readonly property int notifyBoxCloseBtnRightMargin: 8
        readonly property string notifyBoxCloseBtnImg: "qrc:/Kesl2/img/common/close.svg"
        readonly property string notifyBoxCloseBtnHoverImg: "qrc:/Kesl2/img/common/close_hover.svg"
        readonly property int selectableTreeNodeChkBoxRadius: 2
    }

    // The colours of the pictures: qml/artwork/manifest.txt names them, so a change here recolours
    // every icon at the next build. Glyphs are light on the dark panels, dark on light ones.
    readonly property QtObject iconColor: QtObject {
        readonly property color normal: "#c5cace"
        readonly property color hover: "#ffffff"
        readonly property color pressed: "#7fb8e6"
        readonly property color white: "#ffffff"
        readonly property color dark: "#3a3f44"
        readonly property color disabled: "#666b70"
        readonly property color accent: "#3498db"
        readonly property color yellow: "#f5b800"
        readonly property color alarm: "#e5484d"
        readonly property color ok: "#2ecc71"
        readonly property color recording: "#ff3b30"
        readonly property color panel: "#2a2d31"
        readonly property color panelLight: "#3a3f44"
        // the window buttons of the non-Windows arrangement: close, minimise, full screen, and
        // their glyphs, which stay visible so the three read apart without hovering
        readonly property color windowClose: "#ff5f57"
        readonly property color windowMinimize: "#febc2e"
        readonly property color windowFullScreen: "#28c840"
        readonly property color windowInactive: "#5a5f64"
        readonly property color windowGlyph: "#4a1c12"
        readonly property color windowGlyphHover: "#1b1b1b"
    }

    // the GPS receivers' markers on the online map: one colour a receiver in turn, and the marks of
    // a fix without a valid signal and of no signal
    readonly property QtObject gpsMarker: QtObject {
        readonly property color c1: "#541a86"
        readonly property color c2: "#192fff"
        readonly property color c3: "#009fa8"
        readonly property color c4: "#cc9666"
        readonly property color c5: "#a40182"
        readonly property color c6: "#ff79a2"
        readonly property color c7: "#0068b7"
        readonly property color c8: "#ac6a00"
        readonly property color c9: "#8b9bce"
        readonly property color c10: "#056621"
        readonly property color c11: "#14a73b"
        readonly property color c12: "#a30018"
        readonly property color lowSignal: "#616161"
        readonly property color noSignal: "#999999"
    }

    readonly property QtObject kvTabView: QtObject {
        readonly property color backgroundColor: "#2b3033"
        readonly property color tabColor: "#34393d"
        readonly property color currentTabColor: "#3498db"
        readonly property color textColor: "#a1a1a1"
        readonly property color currentTextColor: "#ffffff"
        readonly property int textMargin: 20
        readonly property int leftMargin: 0
        readonly property int topMargin: 0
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
        // the results' group titles, rows and column bar; the paging buttons below them
        readonly property int titleHeight: 30
        readonly property int pageBtnHeight: 36
        readonly property color pageBtnColor: "#2b3033"
        // date and time texts of a search's time range
        readonly property color dateColor: "#e6e6e6"
        readonly property color timeColor: "#8a8f94"
    }
    readonly property QtObject kvTreeView: QtObject {
        readonly property int rowHeight: 30
        readonly property color textColor: "#e6e6e6"
        readonly property color txtColor: "#e6e6e6"
        readonly property int txtMargin: 10
        readonly property int nodeWidth: 200
        readonly property int nodeHeight: 30
        readonly property int indentSize: 20
    }
    // The look of the Qt Charts kit (KorvQuick/KvChartView), in one place. The invalid value marks
    // "no reading": bars at or below it count for neither the average nor the minimum.
    readonly property QtObject kvChartView: QtObject {
        readonly property real invalidValue: -1
        readonly property real barWidth: 0.6
        readonly property var setColors: ["#3498db", "#2ecc71", "#f5b800", "#e5484d", "#9b59b6"]
        readonly property color hoverBarColor: "#7fb8e6"
        readonly property bool animateHoverColor: true
        readonly property int hoverColorDuration: 150
        readonly property color backgroundColor: "#2b3033"
        readonly property color plotAreaColor: "#363636"
        readonly property color axisColor: "#8a8f94"
        readonly property color gridColor: "#44494e"
        readonly property color labelColor: "#c5cace"
        readonly property string fontFamily: "Roboto"
        readonly property int labelFontSize: 12
        readonly property color valueTextColor: "#ffffff"
        readonly property int valueFontSize: 12
        readonly property int valueTextOffset: 10
        readonly property color averageLineColor: "#f5b800"
        readonly property int averageLineWidth: 2
        readonly property real averageLineDash: 6
        readonly property real averageLineGap: 4
        readonly property int averageLineDuration: 400
        readonly property real lineWidth: 2
        readonly property color focusLineColor: "#ffffff"
        readonly property real focusLineWidth: 4
        readonly property color hoverLineColor: "#c5cace"
        readonly property int hoverLineWidth: 2
        readonly property real pointHoverRadius: 8
        readonly property real pieHoverLighter: 1.3
        readonly property real pieExplodeDistance: 0.1
        readonly property real pieHoleSize: 0
    }
    readonly property QtObject kvInputBox: QtObject {
        readonly property int height: 30
        // the style numbers, as the input boxes define them
        readonly property QtObject inputStyle: KvInputBoxStyle.inputStyle
    }
}
