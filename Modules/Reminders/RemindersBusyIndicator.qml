import QtQuick
import QtQuick.Controls

// The style's busy indicator, in a file of its own: the reminders panel loads it by its file
// only while it spins, so opening the panel needs no style controls.
BusyIndicator {
    running: visible
}
