#pragma once
// Stands in for the meetings hub until the meeting store provides it: an empty library,
// never recording; it keeps the language it is given.

#include "App/Stores/MeetingStore.h"

namespace korvel {

class MeetingStorePlaceholder final : public MeetingStore {
    Q_OBJECT
public:
    using MeetingStore::MeetingStore;
    const QList<MeetingRecord>& records() const override { return m_records; }
    std::optional<QUuid> activeMeetingID() const override { return std::nullopt; }
    double elapsed() const override { return 0; }
    bool isStarting() const override { return false; }
    bool isStopping() const override { return false; }
    void configure(const QString& language) override { m_language = language; }
    QString language() const { return m_language; }

private:
    const QList<MeetingRecord> m_records;
    QString m_language = QStringLiteral("auto");
};

} // namespace korvel
