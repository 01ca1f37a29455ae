import QtQuick

// A caption under or beside a specimen, readable on either scheme's desktop.
Text {
    font.pixelSize: 10
    color: Samples.dark ? "#c0bfbc" : "#3d3846"
}
