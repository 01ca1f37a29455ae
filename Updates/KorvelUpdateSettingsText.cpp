/*
 * Builds the About page's texts from plain values, without reading stored state. Both functions
 * translate through the local tr(), which fixes one context because there is no QObject class here
 * to supply it.
 */
#include "Updates/KorvelUpdateSettingsText.h"

#include "Core/Locale/DateFormatting.h"

#include <QCoreApplication>

namespace korvel::update_settings {

namespace {
QString tr(const char* text, const char* note = nullptr)
{
    return QCoreApplication::translate("KorvelUpdateSettings", text, note);
}
} // namespace

QString versionLine(const QString& version, const QString& buildNumber)
{
    const QString unknown = tr("Unknown", "Missing app version");
    // The two-argument arg() fills both places in one pass, so a "%2" inside the version is not
    // replaced. "1.2.0" with no build gives "Version 1.2.0 (Unknown)".
    return tr("Version %1 (%2)", "App version and build number")
        .arg(version.isEmpty() ? unknown : version, buildNumber.isEmpty() ? unknown : buildNumber);
}

Footnote footnote(const std::optional<QString>& startupError, bool isWaitingForRecording,
                  std::optional<ReferenceDate> lastCheck, const QLocale& locale, const QTimeZone& zone)
{
    // The early returns set the precedence: an error hides the waiting line, and either hides the
    // last check.
    if (startupError)
        return {FootnoteTone::error, {*startupError}};
    if (isWaitingForRecording)
        return {FootnoteTone::waiting, {tr("The update will install after recording and transcription finish.")}};
    Footnote note{FootnoteTone::plain,
                  {tr("Downloaded updates install when Korvel quits. You can also choose to restart and install "
                      "sooner.")}};
    if (lastCheck)
        note.lines << tr("Last checked %1.")
                          .arg(formatDate(*lastCheck, DateStyle::mediumStyle, DateStyle::shortStyle, locale, zone));
    return note;
}

} // namespace korvel::update_settings
