#pragma once
// Where the recorder's speech model for its transcription language stands.

#include <QString>

namespace korvel {

struct RecorderSpeechModelState {
    enum class Kind {
        ready, // installed; `value` is the resolved locale
        downloadRequired, // can be installed; `value` is the resolved locale
        downloading, // this store's installation runs; `value` is the resolved locale
        failed, // the last installation failed; `value` is its description
        checking, // no check has finished yet
        unavailable, // no recogniser serves the language, or its data is unsupported here
    };
    Kind kind = Kind::checking;
    QString value;

    static RecorderSpeechModelState ready(const QString& locale) { return {Kind::ready, locale}; }
    static RecorderSpeechModelState downloadRequired(const QString& locale) { return {Kind::downloadRequired, locale}; }
    static RecorderSpeechModelState downloading(const QString& locale) { return {Kind::downloading, locale}; }
    static RecorderSpeechModelState failed(const QString& description) { return {Kind::failed, description}; }
    static RecorderSpeechModelState checking() { return {Kind::checking, {}}; }
    static RecorderSpeechModelState unavailable() { return {Kind::unavailable, {}}; }

    bool operator==(const RecorderSpeechModelState&) const = default;
};

} // namespace korvel
