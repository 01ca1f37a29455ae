/*
 * Spreads one computed block over flat QML properties that share a single notification, the
 * changed signal inherited from the store view. The getters rebuild the block on each call, so
 * they hold no state that could lag behind the store. The only state kept here is the showsReady
 * flag, which feeds into that block.
 */
#pragma once
// The model-status view's model (`MeetingModelStatusModel`): the block for the store's model
// state, with `showsReady` deciding whether the quiet states and the download offer show.

#include "Meetings/Views/MeetingListRules.h"
#include "Meetings/Views/MeetingStoreView.h"

namespace korvel {

class MeetingModelStatusModel : public MeetingStoreView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showsReady READ showsReady WRITE setShowsReady NOTIFY changed)
    // "", "checking", "notInstalled", "downloading", "ready", "failed".
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString tone READ tone NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(bool showsSpinner READ showsSpinner NOTIFY changed)
    Q_PROPERTY(bool showsBar READ showsBar NOTIFY changed)
    Q_PROPERTY(double barValue READ barValue NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    Q_PROPERTY(QString buttonSymbol READ buttonSymbol NOTIFY changed)
    Q_PROPERTY(QString reason READ reason NOTIFY changed)
public:
    using MeetingStoreView::MeetingStoreView;

    bool showsReady() const { return m_showsReady; }
    void setShowsReady(bool shows);

    // Runs once for each property read, so one changed signal can lead to many calls; keep it
    // cheap and free of side effects.
    MeetingModelStatusBlock block() const;
    QString kind() const;
    QString title() const { return block().title; }
    QString symbol() const { return block().symbol; }
    QString tone() const { return toneName(block().tone); }
    QString description() const { return block().description; }
    QString percentText() const { return block().percentText; }
    bool showsSpinner() const { return block().showsSpinner; }
    // The bar depends on whether a value exists, not on its size: a progress of 0 still shows an
    // empty bar.
    bool showsBar() const { return block().barValue.has_value(); }
    // Gives 0 both for no value and for a real 0, so QML must ask showsBar to tell them apart.
    double barValue() const { return block().barValue.value_or(0); }
    QString buttonTitle() const { return block().buttonTitle; }
    QString buttonSymbol() const { return block().buttonSymbol; }
    // An absent reason and an empty one both reach QML as an empty string.
    QString reason() const { return block().reason.value_or(QString()); }

    Q_INVOKABLE void download();

private:
    bool m_showsReady = false;
};

} // namespace korvel
