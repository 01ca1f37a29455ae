/*
 * Keeps the recording switches and the per-event overrides in memory and mirrors them to
 * UserDefaults. The constructor loads them, and the setters update the member, emit the change
 * signal and then write to the store, in that order. Overrides are stored as one JSON array and
 * identified by comparing event contexts. When the stored array can't be read, automatic recording
 * is switched off in the store and the array is reset.
 */
#include "Meetings/Recording/MeetingRecordingPreferences.h"

namespace korvel {

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

} // namespace

MeetingRecordingPreferences::MeetingRecordingPreferences(UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults)
{
    bool repair = false;
    // A missing key is the normal first state and needs no repair; a key that is present but holds
    // no data or undecodable data does.
    if (defaults.contains(key(kMeetingRecordingOverridesKey))) {
        const std::optional<QByteArray> data = defaults.dataValue(key(kMeetingRecordingOverridesKey));
        std::optional<QList<EventOverride>> decoded = data ? decodeOverrides(*data) : std::nullopt;
        if (decoded)
            m_overrides = std::move(*decoded);
        else
            repair = true;
    }
    // Without readable overrides the stored switch is not taken over, and the block below
    // overwrites it with false.
    if (!repair)
        m_automaticallyRecord = defaults.boolOr(key(kMeetingAutomaticallyRecordKey), false);
    // These two default to true and are read even during a repair, unlike automatic recording,
    // which has to be switched on.
    m_offersToRecordCalls = defaults.boolOr(key(kMeetingOffersToRecordCallsKey), true);
    m_stopsWhenCallEnds = defaults.boolOr(key(kMeetingStopsWhenCallEndsKey), true);
    if (repair) {
        defaults.setBool(key(kMeetingAutomaticallyRecordKey), false);
        // An empty array decodes without error, so the next start doesn't repeat the repair.
        defaults.setData(key(kMeetingRecordingOverridesKey), QByteArrayLiteral("[]"));
    }
}

void MeetingRecordingPreferences::setAutomaticallyRecordMeetings(bool value)
{
    m_automaticallyRecord = value;
    // Slots connected directly run before the store is written: they find the new value in this
    // object but still the old one in UserDefaults.
    emit automaticallyRecordMeetingsChanged();
    m_defaults.setBool(key(kMeetingAutomaticallyRecordKey), value);
}

void MeetingRecordingPreferences::setOffersToRecordCalls(bool value)
{
    m_offersToRecordCalls = value;
    emit offersToRecordCallsChanged();
    m_defaults.setBool(key(kMeetingOffersToRecordCallsKey), value);
}

void MeetingRecordingPreferences::setStopsWhenCallEnds(bool value)
{
    m_stopsWhenCallEnds = value;
    emit stopsWhenCallEndsChanged();
    m_defaults.setBool(key(kMeetingStopsWhenCallEndsKey), value);
}

// Rebuilds a context from the stored fields so that matches() decides in one place what counts as
// the same event.
MeetingEventContext MeetingRecordingPreferences::EventOverride::context() const
{
    MeetingEventContext context;
    context.calendarItemIdentifier = calendarItemIdentifier;
    context.externalIdentifier = externalIdentifier;
    context.calendarIdentifier = calendarIdentifier;
    context.occurrenceStart = occurrenceStart;
    return context;
}

std::optional<bool> MeetingRecordingPreferences::override(const MeetingEventContext& event) const
{
    // Searches from the newest entry, as setOverride() appends, so the latest wins if several
    // match. An empty result means that no override exists, which differs from a stored false.
    for (auto it = m_overrides.crbegin(); it != m_overrides.crend(); ++it) {
        if (it->context().matches(event))
            return it->value;
    }
    return std::nullopt;
}

void MeetingRecordingPreferences::setOverride(std::optional<bool> value, const MeetingEventContext& event)
{
    // An event without a start or without both item identifiers is ignored, with no signal and no
    // write. The dereference of the start below depends on this check.
    if (!event.occurrenceStart || (!event.calendarItemIdentifier && !event.externalIdentifier))
        return;
    // Matching entries are dropped first, so a value replaces the old one and an empty value just
    // clears it: after true, setting false leaves a single false entry.
    QList<EventOverride> kept;
    for (const EventOverride& entry : std::as_const(m_overrides)) {
        if (!entry.context().matches(event))
            kept.append(entry);
    }
    if (value) {
        kept.append(EventOverride{event.calendarItemIdentifier, event.externalIdentifier, event.calendarIdentifier,
                                  *event.occurrenceStart, *value});
    }
    m_overrides = std::move(kept);
    emit overridesChanged();
    persistOverrides();
}

bool MeetingRecordingPreferences::hasAutomaticRecordingConsent() const
{
    if (m_automaticallyRecord)
        return true;
    // A single override set to true is enough, even with the general switch off; overrides set to
    // false don't count.
    return std::any_of(m_overrides.cbegin(), m_overrides.cend(), [](const EventOverride& entry) { return entry.value; });
}

std::optional<QList<MeetingRecordingPreferences::EventOverride>>
MeetingRecordingPreferences::decodeOverrides(const QByteArray& data)
{
    const std::optional<Json> array = parseJson(data);
    if (!array || !array->is_array())
        return std::nullopt;
    // A decoding error that arrives here discards the whole list rather than one entry, and the
    // constructor answers with its repair.
    try {
        return json::decodeObjects<EventOverride>(*array, kMeetingRecordingOverridesKey, [](const Json& object) {
            if (!object.is_object())
                throw JsonDecodeError("", "expected an object");
            EventOverride entry;
            entry.calendarItemIdentifier = json::optionalString(object, "calendarItemIdentifier");
            entry.externalIdentifier = json::optionalString(object, "externalIdentifier");
            entry.calendarIdentifier = json::optionalString(object, "calendarIdentifier");
            // Start and value are required, while the three identifiers may be absent;
            // persistOverrides() leaves absent ones out to match.
            entry.occurrenceStart = ReferenceDate{json::requiredNumber(object, "occurrenceStart")};
            entry.value = json::requiredBool(object, "value");
            return entry;
        });
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
}

void MeetingRecordingPreferences::persistOverrides()
{
    const Json array = json::encodeObjects(m_overrides, [](const EventOverride& entry) {
        Json object = Json::object();
        json::putIfPresent(object, "calendarItemIdentifier", entry.calendarItemIdentifier);
        json::putIfPresent(object, "externalIdentifier", entry.externalIdentifier);
        json::putIfPresent(object, "calendarIdentifier", entry.calendarIdentifier);
        object["occurrenceStart"] = toJson(entry.occurrenceStart);
        object["value"] = entry.value;
        return object;
    });
    // JSON can't express infinity or NaN. With such a number the key is removed instead of
    // written, while the overrides in memory remain; the next start then finds no key and begins
    // without overrides.
    if (!allNumbersFinite(array)) {
        m_defaults.remove(key(kMeetingRecordingOverridesKey));
        return;
    }
    m_defaults.setData(key(kMeetingRecordingOverridesKey), serializeJson(array));
}

} // namespace korvel

#include "moc_MeetingRecordingPreferences.cpp"
