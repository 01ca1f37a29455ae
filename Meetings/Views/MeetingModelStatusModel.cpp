/*
 * Turns the store's model state and the showsReady flag into one display block, and names the
 * block's kind as a string for QML. Nothing is cached: each read asks the store again, so values
 * are current whenever changed makes bindings re-read them. Without a store the block is
 * default-constructed and a download request does nothing.
 */
#include "Meetings/Views/MeetingModelStatusModel.h"

namespace korvel {

void MeetingModelStatusModel::setShowsReady(bool shows)
{
    if (shows == m_showsReady)
        return;
    m_showsReady = shows;
    emit changed();
}

MeetingModelStatusBlock MeetingModelStatusModel::block() const
{
    const MeetingStore* s = store();
    if (!s)
        return {};
    return meetingModelStatusBlock({s->processing().speakerModelState(), s->processing().modelDownloadText(), s->processing().modelDownloadProgress(),
                                    s->processing().summaryUnavailableReason(), m_showsReady});
}

QString MeetingModelStatusModel::kind() const
{
    using Kind = MeetingModelStatusBlock::Kind;
    switch (block().kind) {
    case Kind::none:
        // Leaves the switch and returns the empty string, which QML reads as no block to show.
        break;
    case Kind::checking:
        return QStringLiteral("checking");
    case Kind::notInstalled:
        return QStringLiteral("notInstalled");
    case Kind::downloading:
        return QStringLiteral("downloading");
    case Kind::ready:
        return QStringLiteral("ready");
    case Kind::failed:
        return QStringLiteral("failed");
    }
    return {};
}

void MeetingModelStatusModel::download()
{
    if (store())
        store()->processing().downloadSpeakerModel();
}

} // namespace korvel

#include "moc_MeetingModelStatusModel.cpp"
