pragma Singleton
import QtQuick 2.15

// The input boxes' defaults and their validation patterns, one per input style, in the order of
// the style numbers (_GProperty_.kvInputBox.inputStyle is this same table). The patterns are
// validator expressions: a box accepts only keystrokes that keep its whole text matching, and
// "{,n}" means 0 to n.
QtObject {
    id: style

    property int radius: 3
    // the box's text font; the product's boxes switch it to their own once, for every box
    property string fontFamily: "Arial"
    property int fontWeight: Font.DemiBold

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

    readonly property var allRegExp: /.*/
    readonly property var passwordRegExp: /.{,64}/
    readonly property var emailRegExp: /[\w!#$%'*+\/=?^`{|}~-]+(?:\.[\w!#$%'*+\/=?^`{|}~-]+)*@(?:[a-z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?\.)+[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?/
    readonly property var multipleEmailRegExp: /(?:[\w!#$%'*+\/=?^`{|}~-]+(?:\.[\w!#$%'*+\/=?^`{|}~-]+)*@(?:[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?\.)+[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?;)*(?:[\w!#$%'*+\/=?^`{|}~-]+(?:\.[\w!#$%'*+\/=?^`{|}~-]+)*@(?:[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?\.)+[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?)?/
    readonly property var numRegExp: /\d*/
    readonly property var sysNameRegExp: /[\w ]{,64}/
    readonly property var ipRegExp: /(?:[1-9]|[1-9]\d|1\d\d|2[0-4]\d|25[0-4])(?:\.(?:\d|[1-9]\d|1\d\d|2[0-4]\d|25[0-4])){3}/
    readonly property var ipMaskRegExp: /(?:[1-9]|[1-9]\d|1\d\d|2[0-4]\d|25[0-5])(?:\.(?:\d|[1-9]\d|1\d\d|2[0-4]\d|25[0-5])){3}/
    readonly property var portRegExp: /(?:[1-9]\d{0,3}|[1-5]\d{4}|6[0-4]\d{3}|65[0-4]\d{2}|655[0-2]\d|6553[0-5])/
    readonly property var durationRegExp: /(?:[5-9]|[1-9]\d{1,2})/
    readonly property var keepRecordDataRegExp: /[1-9]\d{0,2}/
    readonly property var presetNameRegExp: /[\w \-\.\/]{,30}/
    readonly property var smtpUserNameRegExp: /[\w \-\.,@]{1,64}/
    readonly property var triggerDurationRegExp: /(?:[3-9]|[1-9]\d|1[0-7]\d|180)/
    readonly property var userAccountRegExp: /[\w \-\.,@]{1,64}/
    readonly property var userNameInCamRegExp: /[\w\^\-\.@~!$%]{,64}/
    readonly property var cameraNameRegExp: /[\w\- ]{,64}/
    readonly property var videoTitleRegExp: /[\w !#$%\-\.@\^~]{,64}/
    readonly property var uploadFolderRegExp: /(?:|[\w-]|[\w-][\w \-\.\/]{0,62}[\w\/-])/
    readonly property var ftpUserNameRegExp: /[\w \-\.,]{1,64}/
    readonly property var receiverNameRegExp: /[a-zA-Z0-9]{,64}/
    readonly property var hostNameRegExp: /[a-zA-Z0-9]{,64}/
    readonly property var presetIntervalRegExp: /^[1-9][0-9]*$/
    readonly property var domainNameRegExp: /(?:[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?\.)*[a-zA-Z0-9](?:[a-zA-Z0-9-]*[a-zA-Z0-9])?/
    readonly property var simplePasswordRegExp: /.{1,64}/
    // digits and dots only, for boxes that check addresses themselves
    readonly property var ipRegExp2: /([0-9]|[.])*/

    readonly property var inputRegExpList: [
        allRegExp, passwordRegExp, emailRegExp, multipleEmailRegExp, numRegExp, allRegExp, sysNameRegExp,
        ipRegExp, ipMaskRegExp, portRegExp, durationRegExp, keepRecordDataRegExp, presetNameRegExp,
        smtpUserNameRegExp, triggerDurationRegExp, userAccountRegExp, userNameInCamRegExp, cameraNameRegExp,
        videoTitleRegExp, uploadFolderRegExp, ftpUserNameRegExp, receiverNameRegExp, hostNameRegExp,
        presetIntervalRegExp, domainNameRegExp, simplePasswordRegExp
    ]
}
