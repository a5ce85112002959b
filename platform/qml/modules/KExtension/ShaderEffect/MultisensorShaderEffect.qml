import QtQuick 2.15

ShaderEffect {
    enum ViewType { DewarpUnwarpPanorama = 0, DewarpRectilinear = 1 }
    property int viewType: MultisensorShaderEffect.DewarpUnwarpPanorama
    property var multisensorInfo: ({})
}
