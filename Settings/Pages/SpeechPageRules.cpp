/*
 * Prepares the language menu and maps the recorder's model state to a status line.
 * languageEntries() builds the menu, and languageTitle() looks a stored tag up in such a list.
 * speechStatus() is the one place that decides text, symbol, tone, progress and download offer for
 * a state.
 */
#include "Settings/Pages/SpeechPageRules.h"

#include "Modules/Recorder/RecorderPanelRules.h"

#include <QCollator>
#include <QCoreApplication>

#include <algorithm>

namespace korvel::settings_speech {

namespace {
QString tr(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("KorvelSettingsView", text, comment);
}
} // namespace

std::vector<LanguageEntry> languageEntries(const QStringList& supportedLocales)
{
    std::vector<LanguageEntry> locales;
    for (const QString& identifier : supportedLocales)
        locales.push_back({identifier, recorderLocaleDisplayName(identifier)});
    QCollator collator;
    // The collator compares by the rules of the user's locale rather than by character code.
    // Entries with equal titles keep the order in which they were passed.
    std::stable_sort(locales.begin(), locales.end(),
                     [&](const LanguageEntry& a, const LanguageEntry& b) { return collator.compare(a.title, b.title) < 0; });
    //: Transcription language menu: follow the language of this computer
    std::vector<LanguageEntry> entries{{QStringLiteral("auto"), tr("System language")}};
    // Joined after sorting, so "auto" stays first whatever its translated title is.
    entries.insert(entries.end(), locales.begin(), locales.end());
    return entries;
}

QString languageTitle(const QString& stored, const std::vector<LanguageEntry>& entries)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.tag == stored; });
    return found == entries.end() ? stored : found->title;
}

SpeechStatus speechStatus(const RecorderSpeechModelState& state)
{
    using Kind = RecorderSpeechModelState::Kind;
    using Tone = SpeechStatus::Tone;
    switch (state.kind) {
    case Kind::ready:
        return {tr("Speech model installed. Recordings are transcribed on this computer."), QStringLiteral("checkmark.circle"),
                Tone::accent};
    case Kind::downloadRequired:
        // The last two values are showsProgress and offersDownload: this state alone offers the
        // download, and the next one alone shows progress.
        return {tr("This language's speech model can be installed once. Recordings are transcribed on this computer."), {}, Tone::secondary,
                false, true};
    case Kind::downloading: return {tr("Installing speech model…"), {}, Tone::secondary, true};
    // The failure text comes from the state itself and is shown as it is.
    case Kind::failed: return {state.value, {}, Tone::coral};
    case Kind::checking:
        return {tr("Checking this computer's speech model…"), QStringLiteral("ellipsis"), Tone::secondary};
    case Kind::unavailable: break;
    }
    return {tr("No speech model on this computer serves this language. Choose one under Language."), {}, Tone::secondary};
}

QString downloadButtonTitle() { return tr("Install speech model"); }

} // namespace korvel::settings_speech
