#pragma once
// What the Speech page shows: the entries of the transcription-language menu and the status
// line of the recorder's speech model.

#include "Modules/Recorder/RecorderSpeechModelState.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace korvel::settings_speech {

struct LanguageEntry {
    QString tag; // what the entry writes: "auto" or a locale identifier
    QString title;
    bool operator==(const LanguageEntry&) const = default;
};
// "System language" first, then one entry per supported locale named in the user's language
// (by its identifier when there is no name), sorted by that name.
std::vector<LanguageEntry> languageEntries(const QStringList& supportedLocales);
// What the closed menu shows for the stored value: its entry's title, or the stored
// identifier itself while no entry carries it.
QString languageTitle(const QString& stored, const std::vector<LanguageEntry>& entries);

struct SpeechStatus {
    enum class Tone { secondary, accent, coral };
    QString text;
    QString symbol;         // shown before the text; empty for none
    Tone tone = Tone::secondary;
    bool showsProgress = false;
    bool offersDownload = false; // only while the model can be downloaded
};
SpeechStatus speechStatus(const RecorderSpeechModelState& state);
QString downloadButtonTitle();

} // namespace korvel::settings_speech
