/*
 * Turns values published by a module's view into scroll requests. request() picks a handler by
 * property key, and each handler that answers with a scroll first checks that its own module is
 * the current one. Detail handlers compare the value with the one remembered, so a repeated value
 * asks for nothing. A passage takes two calls: request() records the target, and passage() later
 * answers with the scroll if that target is still the latest.
 */
#include "App/Rail/ModuleScrollRequests.h"

#include "Modules/ModuleID.h"

namespace korvel {

namespace {

// Invalid, null and empty-string values all count as absent; a numeric 0 is present.
bool present(const QVariant& value)
{
    return value.isValid() && !value.isNull() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

} // namespace

void ModuleScrollRequests::setModuleID(const QString& moduleID)
{
    if (moduleID == m_moduleID)
        return;
    m_moduleID = moduleID;
    // Forgets the old module's details before the signal, so the first detail opened in the new
    // module counts as a change.
    m_calendarDetailID = m_notesDetailID = m_recorderDetailID = m_passageTarget = QVariant();
    emit moduleIDChanged();
}

bool ModuleScrollRequests::changes(QVariant& state, const QVariant& value) const
{
    // Absent values are stored in one form, so going from null to an empty string is no change,
    // while "a" to "b" or "a" to null is. The member passed as `state` is updated even though this
    // method is const.
    const QVariant next = present(value) ? value : QVariant();
    if (present(state) == present(next) && (!present(next) || state == next))
        return false;
    state = next;
    return true;
}

ModuleScrollRequests::Request ModuleScrollRequests::clipboardSelection(const QVariant& entryID) const
{
    if (m_moduleID != ModuleID::clipboard || !present(entryID))
        return {};
    // Nothing is remembered here, so publishing the same id again asks for the scroll again.
    return {Request::Kind::row, entryID, false, true};
}

ModuleScrollRequests::Request ModuleScrollRequests::calendarDetail(const QVariant& eventID)
{
    // The module test comes first, so a value meant for another module leaves the remembered
    // detail alone. Closing a detail is a change too and also scrolls to the top.
    if (m_moduleID != ModuleID::calendar || !changes(m_calendarDetailID, eventID))
        return {};
    return {Request::Kind::top, {}, false, false};
}

ModuleScrollRequests::Request ModuleScrollRequests::notesDetail(const QVariant& noteID)
{
    if (m_moduleID != ModuleID::notes || !changes(m_notesDetailID, noteID))
        return {};
    return {Request::Kind::top, {}, false, false};
}

ModuleScrollRequests::Request ModuleScrollRequests::recorderDetail(const QVariant& recordingID)
{
    if (m_moduleID != ModuleID::recorder)
        return {};
    // Copied before changes() overwrites it, because closing needs the id that was open.
    const QVariant previous = m_recorderDetailID;
    if (!changes(m_recorderDetailID, recordingID))
        return {};
    if (present(m_recorderDetailID))
        return {Request::Kind::top, {}, false, false};
    // Closing "r1" brings the list back to row "r1" at once, without animation; opening or
    // switching recordings goes to the top instead.
    return {Request::Kind::row, previous, true, false};
}

void ModuleScrollRequests::setPassageTarget(const QVariant& target)
{
    m_passageTarget = present(target) ? target : QVariant();
}

ModuleScrollRequests::Request ModuleScrollRequests::passageReady(const QVariant& target) const
{
    // After targets A and then B, a late question about A gets no scroll. The target stays stored,
    // so asking about B twice gives the same answer twice.
    if (m_moduleID != ModuleID::recorder || !present(target) || target != m_passageTarget)
        return {};
    return {Request::Kind::row, target, true, true};
}

QVariantMap ModuleScrollRequests::request(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("clipboardSelectionPreferenceKey"))
        return toMap(clipboardSelection(value));
    if (key == QLatin1String("calendarDetailPreferenceKey"))
        return toMap(calendarDetail(value));
    if (key == QLatin1String("notesDetailPreferenceKey"))
        return toMap(notesDetail(value));
    if (key == QLatin1String("recorderDetailPreferenceKey"))
        return toMap(recorderDetail(value));
    // Only records the target and falls through to the "none" answer, as an unknown key does.
    if (key == QLatin1String("recorderPassagePreferenceKey"))
        setPassageTarget(value);
    return toMap({});
}

QVariantMap ModuleScrollRequests::passage(const QVariant& target) const
{
    return toMap(passageReady(target));
}

QStringList ModuleScrollRequests::keys() const
{
    return {QStringLiteral("clipboardSelectionPreferenceKey"), QStringLiteral("calendarDetailPreferenceKey"),
            QStringLiteral("notesDetailPreferenceKey"), QStringLiteral("recorderDetailPreferenceKey"),
            QStringLiteral("recorderPassagePreferenceKey")};
}

QVariantMap ModuleScrollRequests::toMap(const Request& request)
{
    // Indexed by the enum's value, so the order must match Kind: none, top, row.
    static const char* const kinds[] = {"none", "top", "row"};
    return {{QStringLiteral("kind"), QLatin1String(kinds[int(request.kind)])},
            {QStringLiteral("row"), request.row},
            {QStringLiteral("anchorTop"), request.anchorTop},
            {QStringLiteral("animated"), request.animated}};
}

} // namespace korvel

#include "moc_ModuleScrollRequests.cpp"
