/*
 * Answers each query with a fixed idle or empty value and ignores each command, so no call changes
 * its state or emits a signal.
 */
#pragma once
// Stands in for the meetings hub until the meeting store provides it: an empty library,
// never recording.

#include "Meetings/Store/MeetingStore.h"

namespace korvel {

class MeetingStorePlaceholder final : public MeetingStore {
    Q_OBJECT
public:
    using MeetingStore::MeetingStore;
    // Returns a reference, so the empty list has to be a member that lives as long as this object.
    const QList<MeetingRecord>& records() const override { return m_records; }
    std::optional<QUuid> activeMeetingID() const override { return std::nullopt; }
    double elapsed() const override { return 0; }
    bool isLoading() const override { return false; }
    bool isStarting() const override { return false; }
    bool isStopping() const override { return false; }
    bool isPaused() const override { return false; }
    std::optional<MeetingDetectedCall> callOffer() const override { return std::nullopt; }
    std::optional<MeetingAutoStopCountdown> autoStopCountdown() const override { return std::nullopt; }
    std::optional<QString> errorMessage() const override { return std::nullopt; }
    // The start check is dropped without being called, so a caller must not wait for it to run.
    void start(const MeetingEventContext&, MeetingStartCheck) override {}
    void dismissCallOffer() override {}
    void configure(const QString&) override {}

private:
    const QList<MeetingRecord> m_records;
};

} // namespace korvel
