/*
 * Holds the enabled and pinned flags per display and saves them as one document, beside a list of
 * connected displays that is kept in memory only. An empty m_states means there is no usable
 * document: write() does nothing and every display reads as off until seeding or a user's change
 * fills it. A change is stored in memory, announced, and then written.
 */
#include "Shared/Preferences/KorvelDisplayPreferences.h"

#include "Core/UserDefaults.h"

#include <algorithm>

namespace korvel {

KorvelDisplayPreferences::KorvelDisplayPreferences(UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_document(defaults, QString::fromLatin1(storageKey))
{
    m_states = m_document.loadDecoded(decodeStates);
    write(); // a readable document is rewritten in this type's form at once
}

KorvelDisplayPreferences::States KorvelDisplayPreferences::decodeStates(const Json& document)
{
    if (!document.is_object())
        throw JsonDecodeError("", "expected an object");
    States states;
    for (const auto& [id, entry] : document.items()) {
        if (!entry.is_object())
            throw JsonDecodeError(id, "expected an object");
        // Both flags are required, and one bad entry fails the whole document. Other fields of an
        // entry are not kept when the document is rewritten.
        states[toQString(id)] = {json::requiredBool(entry, "isEnabled"), json::requiredBool(entry, "isPinned")};
    }
    return states;
}

void KorvelDisplayPreferences::write()
{
    // Writing an empty object here would replace an unreadable document. It would also load as an
    // existing one next time, so the initial display would no longer be seeded.
    if (!m_states)
        return;
    Json document = Json::object();
    for (const auto& [id, state] : *m_states)
        document[toStdString(id)] = Json{{"isEnabled", state.isEnabled}, {"isPinned", state.isPinned}};
    m_document.write(document);
}

const KorvelDisplayPreferences::State* KorvelDisplayPreferences::state(const QString& displayID) const
{
    if (!m_states)
        return nullptr;
    const auto it = m_states->find(displayID);
    // The pointer leads into m_states and must not be kept across changeEntry(), which replaces
    // the map.
    return it == m_states->end() ? nullptr : &it->second;
}

void KorvelDisplayPreferences::updateConnected(const QList<KorvelDisplayDescriptor>& displays,
                                               const std::optional<QString>& initialDisplayID)
{
    // Runs at most once, since it fills m_states. If the initial display is not in this report, a
    // later one can still seed it.
    if (!m_states && initialDisplayID
        && std::any_of(displays.begin(), displays.end(),
                       [&](const KorvelDisplayDescriptor& d) { return d.id == *initialDisplayID; })) {
        m_states = States{{*initialDisplayID, State{true, m_defaults.boolOr(legacyPinnedKey, false)}}};
        // The connected list is still the old one here, so slots see the new display in
        // enabledIDs() only at connectedChanged().
        emit statesChanged();
        write();
    }
    // Compares order, names and the built-in flag too, so a renamed display is also announced.
    if (m_connected != displays) {
        m_connected = displays;
        emit connectedChanged();
    }
}

QSet<QString> KorvelDisplayPreferences::enabledIDs() const
{
    QSet<QString> ids;
    for (const KorvelDisplayDescriptor& display : m_connected) {
        if (isEnabled(display.id))
            ids.insert(display.id);
    }
    return ids;
}

bool KorvelDisplayPreferences::isEnabled(const QString& displayID) const
{
    const State* s = state(displayID);
    return s && s->isEnabled;
}

bool KorvelDisplayPreferences::isPinned(const QString& displayID) const
{
    const State* s = state(displayID);
    return s && s->isPinned;
}

template <typename F>
void KorvelDisplayPreferences::changeEntry(const QString& displayID, F edit)
{
    // Starts an empty document when there is none, after which updateConnected() no longer seeds.
    States states = m_states.value_or(States{});
    edit(states[displayID]);
    m_states = std::move(states);
    emit statesChanged();
    write();
}

void KorvelDisplayPreferences::setEnabled(bool enabled, const QString& displayID)
{
    const State* s = state(displayID);
    // A display without an entry passes this check even for false, and so gets a stored entry.
    if (s && s->isEnabled == enabled)
        return;
    changeEntry(displayID, [&](State& entry) { entry.isEnabled = enabled; });
}

void KorvelDisplayPreferences::setPinned(bool pinned, const QString& displayID)
{
    const State* s = state(displayID);
    if (s && s->isPinned == pinned)
        return;
    changeEntry(displayID, [&](State& entry) { entry.isPinned = pinned; });
}

} // namespace korvel

#include "moc_KorvelDisplayPreferences.cpp"
