/*
 * Holds one speech model state and derives each displayed property from it through speechStatus(),
 * so text, symbol, tone and flags cannot disagree. The state comes from the constructor or
 * setState(), and the store-backed constructor feeds it from the store's change signal. One
 * signal, stateChanged(), announces all the properties together.
 */
#include "Settings/Pages/KorvelSpeechModelStatus.h"

#include "Modules/Recorder/RecorderStore.h"
#include "Settings/Pages/SpeechPageRules.h"

namespace korvel {

KorvelSpeechModelStatus::KorvelSpeechModelStatus(RecorderSpeechModelState state, std::function<void()> download,
                                                 QObject* parent)
    : QObject(parent), m_state(std::move(state)), m_download(std::move(download))
{
}

// Takes the store's present state first, since the connection below reports only later changes.
// The download action keeps a reference to the store.
KorvelSpeechModelStatus::KorvelSpeechModelStatus(RecorderStore& store, QObject* parent)
    : KorvelSpeechModelStatus(store.speechModelState(), [&store] { store.downloadOnDeviceLanguageModel(); }, parent)
{
    // With `this` as context, Qt drops the connection when either object is destroyed.
    connect(&store, &RecorderStore::speechModelStateChanged, this,
            [this, &store] { setState(store.speechModelState()); });
}

void KorvelSpeechModelStatus::setState(const RecorderSpeechModelState& state)
{
    // An equal state emits nothing, so bindings are not evaluated again without cause.
    if (state == m_state)
        return;
    // Assigned before the signal, because bindings read the getters while it is being emitted.
    m_state = state;
    emit stateChanged();
}

QString KorvelSpeechModelStatus::text() const { return settings_speech::speechStatus(m_state).text; }

QString KorvelSpeechModelStatus::symbol() const { return settings_speech::speechStatus(m_state).symbol; }

QString KorvelSpeechModelStatus::tone() const
{
    switch (settings_speech::speechStatus(m_state).tone) {
    case settings_speech::SpeechStatus::Tone::accent: return QStringLiteral("accent");
    case settings_speech::SpeechStatus::Tone::coral: return QStringLiteral("coral");
    case settings_speech::SpeechStatus::Tone::secondary: break;
    }
    return QStringLiteral("secondary");
}

bool KorvelSpeechModelStatus::showsProgress() const { return settings_speech::speechStatus(m_state).showsProgress; }

bool KorvelSpeechModelStatus::offersDownload() const { return settings_speech::speechStatus(m_state).offersDownload; }

void KorvelSpeechModelStatus::download()
{
    // Checked again here because a call may arrive after the state has moved on; an empty action
    // is skipped.
    if (offersDownload() && m_download)
        m_download();
}

} // namespace korvel

#include "moc_KorvelSpeechModelStatus.cpp"
