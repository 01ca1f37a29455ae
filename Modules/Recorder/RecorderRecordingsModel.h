#pragma once
// The recorder library's list: one row per recording that matches the search, newest first.
// Playback, selection and transcription change rows in place; a search removes and inserts.

#include "Core/KeyedListModel.h"

#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvel {

struct RecorderRecordingRow {
    QUuid id;
    QString dateText;
    QString timeText;
    QString durationText;
    QString preview; // the matching passage, or what stands in for a transcript
    bool isSelected = false;
    bool isCurrent = false; // playing
    bool canPlay = false;
    bool operator==(const RecorderRecordingRow&) const = default;
};

class RecorderRecordingsModel : public KeyedListModel<RecorderRecordingRow, QUuid> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The recorder panel owns its rows.")
public:
    enum Role {
        RecordingIdRole = Qt::UserRole + 1,
        DateTextRole,
        TimeTextRole,
        DurationTextRole,
        PreviewRole,
        IsSelectedRole,
        IsCurrentRole,
        CanPlayRole,
    };

    using KeyedListModel::KeyedListModel;

    // The row of the recording with this id as a map of role names to values; empty when
    // the list does not hold it.
    QVariantMap rowMap(const QUuid& id) const;
    // The row of the recording with this id (as the rows give it); -1 when the list does not hold it.
    Q_INVOKABLE int rowOfRecording(const QString& id) const { return rowOf(QUuid::fromString(id)); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;


protected:
    QUuid keyOf(const RecorderRecordingRow& row) const override { return row.id; }
};

} // namespace korvel
