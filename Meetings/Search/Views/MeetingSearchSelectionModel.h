#pragma once
// The search window's open hit (`viewModel.selection`): whether a hit is open, which, and
// its detail; `hasSelection` presents the sheet.

#include "Meetings/Search/MeetingSearchHit.h"
#include "Meetings/Search/Views/MeetingSearchDetailModel.h"
#include "Meetings/Search/Views/MeetingSearchViewPart.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvel {

class MeetingSearchSelectionModel : public MeetingSearchViewPart {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search view's model owns its selection")

    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedHitId READ selectedHitId NOTIFY selectionChanged)
    Q_PROPERTY(MeetingSearchDetailModel* detail READ detail CONSTANT)

public:
    explicit MeetingSearchSelectionModel(MeetingSearchViewModel& view);

    bool hasSelection() const { return m_selectedHit.has_value(); }
    QString selectedHitId() const { return m_selectedHit ? m_selectedHit->id : QString(); }
    const std::optional<MeetingSearchHit>& selectedHit() const { return m_selectedHit; }
    MeetingSearchDetailModel* detail() { return &m_detail; }

    void setStore(MeetingStore* store) { m_detail.setStore(store); }
    void open(const MeetingSearchHit& hit) { setSelectedHit(hit); }
    // The query changed: the open hit's detail highlights the new one.
    void queryChanged(const QString& query);
    // Meetings gone from the store close their hit.
    void keepOpen(const QSet<QUuid>& present);

    // Opens a hit of the response by its id.
    Q_INVOKABLE void openHit(const QString& hitId);
    // The sheet went away: stops this meeting's playback when it is the one loaded.
    Q_INVOKABLE void closeDetail();

signals:
    void selectionChanged();

private:
    void setSelectedHit(std::optional<MeetingSearchHit> hit);

    std::optional<MeetingSearchHit> m_selectedHit;
    MeetingSearchDetailModel m_detail;
};

} // namespace korvel
