/*
 * Shows one of two modal boxes for a quit and turns the way it was closed into an answer. The box
 * for a starting recording only informs; the one for a running recording offers a choice.
 */
#include "App/Shell/KorvelQuitAlert.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace korvel {

namespace {
QString quitAlertText(const char* text) { return QCoreApplication::translate("KorvelQuitAlert", text); }
} // namespace

KorvelQuitController::AlertAnswer showQuitAlert(KorvelQuitController::Alert alert)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    // There is nothing to choose here, so the answer is ok however the box is closed.
    if (alert == KorvelQuitController::Alert::recordingStarting) {
        box.setText(quitAlertText("Meeting recording is starting"));
        box.setInformativeText(quitAlertText("Finish the permission request, then stop the recording or quit Korvel."));
        box.addButton(quitAlertText("OK"), QMessageBox::AcceptRole);
        box.exec();
        return KorvelQuitController::AlertAnswer::ok;
    }
    box.setText(quitAlertText("Stop this meeting and quit?"));
    box.setInformativeText(
        quitAlertText("Your recording will be saved. You can prepare the meeting notes when you return."));
    QPushButton* keep = box.addButton(quitAlertText("Keep recording"), QMessageBox::RejectRole);
    QPushButton* stop = box.addButton(quitAlertText("Stop and quit"), QMessageBox::AcceptRole);
    // Pressing Return at once keeps the recording.
    box.setDefaultButton(keep);
    box.exec();
    // Only the stop button leads to quitting; Escape or closing the box counts as keeping the
    // recording.
    return box.clickedButton() == stop ? KorvelQuitController::AlertAnswer::stopAndQuit
                                       : KorvelQuitController::AlertAnswer::keepRecording;
}

} // namespace korvel
