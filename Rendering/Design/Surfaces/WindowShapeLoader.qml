import QtQuick

// Makes its shape only while it sits in a window, and anew each time it comes back. Qt 6.4's
// software shape renderer can write through the node of a shape that left its window (the
// rail takes its layers out of the window while hidden) once the new node lands at the old
// node's address; a shape made afresh starts with a node of its own.
Loader {
    active: Window.window !== null
}
