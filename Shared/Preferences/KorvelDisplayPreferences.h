#pragma once
// Per display (keyed by the display key, its upper-case UUID string): whether it gets a
// rail and whether its rail was last pinned, kept as one JSON document under
// "korvel.displays.v1"; plus the displays connected now.
//
// Until a document exists (none stored, or the stored one is unreadable) no display
// has a rail; the first report that contains the initial (main) display seeds one
// entry for it, pinned as the legacy "isPinned" default says. Main thread only.

#include "Shared/Preferences/SettingsDocument.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <map>
#include <optional>

namespace korvel {

class UserDefaults;

struct KorvelDisplayDescriptor {
    QString id;    // the display key
    QString name;  // the display's name as the system gives it
    bool isBuiltIn = false;

    bool operator==(const KorvelDisplayDescriptor&) const = default;
};

class KorvelDisplayPreferences : public QObject {
    Q_OBJECT
public:
    static constexpr const char* storageKey = "korvel.displays.v1";
    // Read by the first-run rule only, never written.
    static constexpr const char* legacyPinnedKey = "isPinned";

    // Reads the stored document; a readable one is written back at once in this
    // type's form, an unreadable one is left untouched.
    explicit KorvelDisplayPreferences(UserDefaults& defaults, QObject* parent = nullptr);

    const QList<KorvelDisplayDescriptor>& connected() const { return m_connected; }
    // Records the connected displays (announced only when the list changed) and, while
    // no document exists, enables `initialDisplayID` when it is among them.
    void updateConnected(const QList<KorvelDisplayDescriptor>& displays,
                         const std::optional<QString>& initialDisplayID);

    // Connected displays whose stored state is enabled.
    QSet<QString> enabledIDs() const;
    bool isEnabled(const QString& displayID) const;
    bool isPinned(const QString& displayID) const;
    void setEnabled(bool enabled, const QString& displayID);
    void setPinned(bool pinned, const QString& displayID);

signals:
    void connectedChanged();
    void statesChanged();

private:
    struct State {
        bool isEnabled = false;
        bool isPinned = false;
    };
    using States = std::map<QString, State>;

    static States decodeStates(const Json& document);
    const State* state(const QString& displayID) const;
    // Applies `edit` to the display's entry (a new one starts with both flags false).
    template <typename F>
    void changeEntry(const QString& displayID, F edit);
    void write();

    UserDefaults& m_defaults;
    SettingsDocument m_document;
    QList<KorvelDisplayDescriptor> m_connected;
    std::optional<States> m_states;
};

} // namespace korvel
