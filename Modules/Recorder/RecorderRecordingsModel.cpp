/*
 * Turns the stored rows into values that views read by role, one at a time through data() or as a
 * whole through rowMap(). rowMap() walks roleNames() and asks data() for each entry, so both give
 * the same values.
 */
#include "Modules/Recorder/RecorderRecordingsModel.h"

#include "Core/Uuid.h"

namespace korvel {

QVariantMap RecorderRecordingsModel::rowMap(const QUuid& id) const
{
    const int row = rowOf(id);
    if (row < 0)
        return {};
    QVariantMap map;
    const QHash<int, QByteArray> roles = roleNames();
    for (auto role = roles.begin(); role != roles.end(); ++role)
        map.insert(QString::fromLatin1(role.value()), data(index(row), role.key()));
    return map;
}

QVariant RecorderRecordingsModel::data(const QModelIndex& index, int role) const
{
    const RecorderRecordingRow* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case RecordingIdRole:
        return uuidString(row->id);
    case Qt::DisplayRole:
    case DateTextRole:
        return row->dateText;
    case TimeTextRole:
        return row->timeText;
    case DurationTextRole:
        return row->durationText;
    case PreviewRole:
        return row->preview;
    case IsSelectedRole:
        return row->isSelected;
    case IsCurrentRole:
        return row->isCurrent;
    case CanPlayRole:
        return row->canPlay;
    }
    return {};
}

QHash<int, QByteArray> RecorderRecordingsModel::roleNames() const
{
    // A role listed here also needs a case in data(); without one its value is an invalid
    // QVariant, in rowMap() too. Qt::DisplayRole has a case but no entry, so the map leaves it
    // out.
    return {{RecordingIdRole, "recordingId"}, {DateTextRole, "dateText"},     {TimeTextRole, "timeText"},
            {DurationTextRole, "durationText"}, {PreviewRole, "preview"},     {IsSelectedRole, "isSelected"},
            {IsCurrentRole, "isCurrent"},     {CanPlayRole, "canPlay"}};
}

} // namespace korvel

#include "moc_RecorderRecordingsModel.cpp"
