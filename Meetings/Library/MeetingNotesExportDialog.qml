import QtQuick
import QtQuick.Dialogs
import Korvel.Meetings.Library

// The save dialog for a meeting's notes: proposes the meeting's title as a Markdown file
// and hands the chosen file to the store, which writes plain text for a ".txt" name.
FileDialog {
    id: root

    property alias store: exporter.store
    property alias meetingId: exporter.meetingId
    readonly property MeetingNotesExportModel exporter: MeetingNotesExportModel { id: exporter }

    title: qsTr("Export Notes")
    fileMode: FileDialog.SaveFile
    nameFilters: [qsTr("Markdown (*.md)"), qsTr("Plain text (*.txt)"), qsTr("All files (*)")]
    selectedFile: exporter.proposedFile
    onAccepted: exporter.exportTo(selectedFile)
}
