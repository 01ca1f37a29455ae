#include "Platform/Calendar/VdirTodos.h"

#include "Core/AtomicFile.h"
#include "Core/KorvelError.h"
#include "Core/RegularFile.h"
#include "Core/Uuid.h"
#include "Platform/Calendar/CalendarLog.h"
#include "Platform/Calendar/IcalTextEdit.h"
#include "Platform/Calendar/IcalTimes.h"
#include "Platform/Calendar/VdirFolders.h"

#include <QCoreApplication>
#include <QFile>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace korvel {

namespace {

// Goes only into items made by createTodo; completing an item does not touch the PRODID of the
// program that wrote it.
constexpr char kProductID[] = "-//Korvel//Reminders//EN";

// Frees the whole tree, so the raw component and property pointers taken from a Component are
// borrowed: they must not be freed or used after it.
struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// For files whose bytes were read but could not be used; a failed read reports its own reason
// instead.
QString unreadableItem()
{
    return QCoreApplication::translate("Reminders", "The reminder's file could not be read.");
}

// Null when nothing could be parsed or the top component is not a VCALENDAR, for example a bare
// VTODO. A refused tree is freed by the reset.
Component parseText(const QByteArray& bytes)
{
    Component root(icalparser_parse_string(bytes.constData()));
    if (root && icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        root.reset();
    return root;
}

// Never waits on a FIFO put where an item belongs: anything but a regular file is unreadable.
std::optional<QByteArray> readBytes(const QString& path, QString* error = nullptr)
{
    QString reason;
    std::optional<QByteArray> bytes = readRegularFile(path, reason);
    if (!bytes && error)
        *error = reason;
    return bytes;
}

// Null stands for an unreadable file as well as a broken one. setTodoCompleted calls the two steps
// itself, because it needs the bytes and the reason.
Component parseFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readBytes(path);
    return bytes ? parseText(*bytes) : nullptr;
}

// libical drops a property without a value and leaves an error note in its place; an empty
// SUMMARY is still a title, unlike a missing one.
bool hasEmptySummary(icalcomponent* todo)
{
    for (icalproperty* note = icalcomponent_get_first_property(todo, ICAL_XLICERROR_PROPERTY); note;
         note = icalcomponent_get_next_property(todo, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(note);
        // The match rests on the wording of libical's note; notes about other properties are
        // passed over.
        if (text && std::string_view(text).find("No value for SUMMARY") != std::string_view::npos)
            return true;
    }
    return false;
}

// A COMPLETED date outweighs the status: with STATUS:NEEDS-ACTION beside it the item still counts
// as done. Reopening must therefore drop that date too. A cancelled item counts as done, and one
// with neither property as open.
bool isCompleted(icalcomponent* todo)
{
    if (icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY))
        return true;
    if (icalproperty* status = icalcomponent_get_first_property(todo, ICAL_STATUS_PROPERTY)) {
        const icalproperty_status value = icalproperty_get_status(status);
        return value == ICAL_STATUS_COMPLETED || value == ICAL_STATUS_CANCELLED;
    }
    return false;
}

// The root goes along because a TZID on DTSTART names a VTIMEZONE that sits beside the to-do,
// under the calendar.
std::optional<double> startSeconds(icalcomponent* todo, icalcomponent* root, const QTimeZone& zone)
{
    icalproperty* start = icalcomponent_get_first_property(todo, ICAL_DTSTART_PROPERTY);
    if (!start)
        return std::nullopt;
    return ical::referenceSeconds(ical::withZone(icalproperty_get_dtstart(start), start, root), zone);
}

// Each alarm with a trigger becomes either a fixed moment with offset 0, or no moment and an
// offset in seconds. An alarm without a trigger is left out.
std::vector<TodoAlarm> alarms(icalcomponent* todo, icalcomponent* root, const QTimeZone& zone)
{
    std::vector<TodoAlarm> result;
    const std::optional<double> start = startSeconds(todo, root, zone);
    for (icalcomponent* alarm = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(todo, ICAL_VALARM_COMPONENT)) {
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!trigger)
            continue;
        const icaltriggertype value = icalproperty_get_trigger(trigger);
        // libical fills either the time or the duration of a trigger; a null time means the
        // trigger is relative.
        if (!icaltime_is_null_time(value.time)) {
            result.push_back({ReferenceDate{ical::referenceSeconds(value.time, zone)}, 0});
            continue;
        }
        const double offset = icaldurationtype_as_int(value.duration);
        icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
        const bool toEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
        // With a start at 1000 s, a trigger of -PT15M is -900 and gives the moment 100. With
        // RELATED=END, or without a start, there is nothing here to add it to, so -900 is kept as
        // the offset.
        if (!toEnd && start)
            result.push_back({ReferenceDate{*start + offset}, 0});
        else
            result.push_back({std::nullopt, offset});
    }
    return result;
}

// Only the first VTODO counts, the same one setTodoCompleted changes.
std::optional<TodoItem> readItem(const VdirCollection& list, const VdirItemFile& file, const QTimeZone& zone)
{
    const Component root = parseFile(file.path);
    icalcomponent* todo = root ? icalcomponent_get_first_component(root.get(), ICAL_VTODO_COMPONENT) : nullptr;
    if (!todo) {
        // A calendar without a VTODO, such as one holding an event, is normal in a shared folder
        // and is passed over without a log line.
        if (!root)
            qCInfo(lcCalendar, "Skipped broken reminder item %s/%s", qUtf8Printable(list.name),
                   qUtf8Printable(file.name));
        return std::nullopt;
    }
    TodoItem item;
    item.itemIdentifier = list.name + QLatin1Char('/') + file.name;
    item.listIdentifier = list.name;
    if (icalproperty* summary = icalcomponent_get_first_property(todo, ICAL_SUMMARY_PROPERTY)) {
        const char* text = icalproperty_get_summary(summary);
        item.title = QString::fromUtf8(text ? text : "");
    } else if (hasEmptySummary(todo)) {
        item.title = QString();
    }
    item.isCompleted = isCompleted(todo);
    if (icalproperty* due = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY)) {
        const icaltimetype value = ical::withZone(icalproperty_get_due(due), due, root.get());
        if (!icaltime_is_null_time(value)) {
            item.dueDate = ReferenceDate{ical::referenceSeconds(value, zone)};
            // A DUE with VALUE=DATE names a whole day and gives false; one with a clock time gives
            // true.
            item.dueHasTime = !value.is_date;
        }
    }
    item.alarms = alarms(todo, root.get(), zone);
    return item;
}

// Throws when the folder cannot be listed: a scan that left it out would report its
// reminders as gone.
void requireReadableFolder(const QString& path)
{
    DIR* folder = ::opendir(QFile::encodeName(path).constData());
    if (!folder)
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + std::strerror(errno));
    ::closedir(folder);
}

// Whole seconds, as time_t holds them. The UTC zone makes libical write the time with a trailing
// "Z".
icaltimetype utcTime(ReferenceDate date)
{
    return icaltime_from_timet_with_zone(time_t(date.unixSeconds()), 0, icaltimezone_get_utc_timezone());
}

} // namespace

// All or nothing for folders: if the second of three lists cannot be opened, the call throws
// instead of returning the other two. A single broken file only loses its own item.
TodoScan scanTodos(const QString& rootPath, const QTimeZone& zone)
{
    TodoScan scan;
    requireReadableFolder(rootPath);
    for (const VdirCollection& list : vdirCollections(rootPath)) {
        // Must come before the files are listed, since vdirItemFiles returns an empty list for a
        // folder it cannot open.
        requireReadableFolder(list.path);
        std::vector<TodoItem> items;
        for (const VdirItemFile& file : vdirItemFiles(list.path)) {
            if (auto item = readItem(list, file, zone))
                items.push_back(std::move(*item));
        }
        scan.lists.push_back(TodoList{list.name, list.title, vdirFolderIsWritable(list.path)});
        std::move(items.begin(), items.end(), std::back_inserter(scan.items));
    }
    return scan;
}

TodoWriteResult createTodo(const QString& rootPath, const QString& listIdentifier, const QString& title,
                           const std::optional<QDateTime>& due, const std::optional<ReferenceDate>& alarm,
                           ReferenceDate now)
{
    return createTodo(rootPath, listIdentifier, newUuidString(), title, due, alarm, now);
}

// An unknown list gives notFound; no folder is made for it. The uid serves both as the UID
// property and, unchanged, as the file name.
TodoWriteResult createTodo(const QString& rootPath, const QString& listIdentifier, const QString& uid,
                           const QString& title, const std::optional<QDateTime>& due,
                           const std::optional<ReferenceDate>& alarm, ReferenceDate now)
{
    TodoWriteResult result;
    // Points into the vector below, which must stay alive and unchanged until the path and name
    // have been used.
    const VdirCollection* list = nullptr;
    const std::vector<VdirCollection> lists = vdirCollections(rootPath);
    for (const VdirCollection& candidate : lists) {
        if (candidate.name == listIdentifier)
            list = &candidate;
    }
    if (!list) {
        result.status = TodoWriteResult::Status::notFound;
        return result;
    }
    // The argument list of icalcomponent_vanew must end with a null pointer.
    Component calendar(icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                                           icalproperty_new_prodid(kProductID), nullptr));
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(todo, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(utcTime(now)));
    icalcomponent_add_property(todo, icalproperty_new_summary(title.toUtf8().constData()));
    if (due) {
        // The clock time is written without a zone and to the minute: 09:30:45 becomes T093000.
        icaltimetype local = icaltime_null_time();
        local.year = due->date().year();
        local.month = due->date().month();
        local.day = due->date().day();
        local.hour = due->time().hour();
        local.minute = due->time().minute();
        icalcomponent_add_property(todo, icalproperty_new_due(local));
    }
    if (alarm) {
        icalcomponent* valarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(valarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        // iCalendar requires a description on a DISPLAY alarm, so the title is repeated here.
        icalcomponent_add_property(valarm, icalproperty_new_description(title.toUtf8().constData()));
        icaltriggertype trigger{};
        trigger.time = utcTime(*alarm);
        // A null duration beside a set time makes this an absolute trigger, which alarms() reads
        // back as a fixed moment.
        trigger.duration = icaldurationtype_null_duration();
        icalproperty* triggerProperty = icalproperty_new_trigger(trigger);
        // TRIGGER is a duration unless VALUE says otherwise, so a date needs this parameter to be
        // understood by other programs.
        icalproperty_add_parameter(triggerProperty, icalparameter_new_value(ICAL_VALUE_DATETIME));
        icalcomponent_add_property(valarm, triggerProperty);
        icalcomponent_add_component(todo, valarm);
    }
    // From here the calendar owns the to-do and the alarm within it, so neither is freed
    // separately.
    icalcomponent_add_component(calendar.get(), todo);
    // The text lies in a buffer libical manages: it is not freed here, and is copied into a
    // QByteArray before further libical calls.
    char* text = icalcomponent_as_ical_string(calendar.get());
    const QString fileName = uid + QStringLiteral(".ics");
    try {
        writeFileAtomically(list->path + QLatin1Char('/') + fileName, QByteArray(text));
    } catch (const KorvelError& error) {
        result.error = error.message();
        return result;
    }
    result.status = TodoWriteResult::Status::saved;
    result.itemIdentifier = list->name + QLatin1Char('/') + fileName;
    return result;
}

// Finds the file by comparing names with the folder listing instead of joining a path, so an
// identifier like "home/../a.ics" matches nothing.
TodoWriteResult setTodoCompleted(const QString& rootPath, const QString& itemIdentifier, bool completed,
                                 ReferenceDate now)
{
    TodoWriteResult result;
    // The starting answer for the early returns below; later steps replace it once they know
    // better.
    result.status = TodoWriteResult::Status::notFound;
    const qsizetype slash = itemIdentifier.indexOf(QLatin1Char('/'));
    // Refuses an identifier without a slash (-1) or with an empty list name (0). "home/a1.ics" has
    // its slash at 4 and splits into "home" and "a1.ics".
    if (slash <= 0)
        return result;
    const QString listName = itemIdentifier.left(slash);
    const QString fileName = itemIdentifier.mid(slash + 1);
    std::optional<VdirItemFile> found;
    QString listPath;
    for (const VdirCollection& list : vdirCollections(rootPath)) {
        if (list.name != listName)
            continue;
        for (const VdirItemFile& file : vdirItemFiles(list.path)) {
            if (file.name == fileName)
                found = file;
        }
        listPath = list.path;
    }
    if (!found)
        return result;
    const std::optional<QByteArray> bytes = readBytes(found->path, &result.error);
    const Component root = bytes ? parseText(*bytes) : nullptr;
    icalcomponent* todo = root ? icalcomponent_get_first_component(root.get(), ICAL_VTODO_COMPONENT) : nullptr;
    if (!todo) {
        // A readable calendar without a VTODO stays notFound, as the reminder is gone from it; an
        // unreadable or broken file is a failure.
        if (!root) {
            result.status = TodoWriteResult::Status::failed;
            // Without bytes, readBytes has already stored the reason, which must not be
            // overwritten.
            if (bytes)
                result.error = unreadableItem();
        }
        return result;
    }
    // The folder's rights are asked, not the file's, since replacing a file is a change to its
    // folder.
    if (!vdirFolderIsWritable(listPath)) {
        result.status = TodoWriteResult::Status::readOnly;
        return result;
    }
    // Only the lines that change are written anew; the rest stays as the program that wrote
    // the file laid it out. A change of status is an organiser's change: it stamps the item
    // and counts up its sequence.
    const QByteArray stamp = icaltime_as_ical_string(utcTime(now));
    // A missing or negative sequence counts as 0 and becomes 1; 4 becomes 5.
    const QByteArray sequence = QByteArray::number(std::max(icalcomponent_get_sequence(todo), 0) + 1);
    // Each entry pairs a property name with its full new line. Reopening passes an empty text for
    // COMPLETED, because a date left there would make isCompleted report the item as done.
    const std::vector<ical::PropertyEdit> edits{
        {"STATUS", completed ? "STATUS:COMPLETED" : "STATUS:NEEDS-ACTION"},
        {"COMPLETED", completed ? "COMPLETED:" + stamp : QByteArray()},
        {"PERCENT-COMPLETE", completed ? "PERCENT-COMPLETE:100" : "PERCENT-COMPLETE:0"},
        {"LAST-MODIFIED", "LAST-MODIFIED:" + stamp},
        {"DTSTAMP", "DTSTAMP:" + stamp},
        {"SEQUENCE", "SEQUENCE:" + sequence},
    };
    // Works on the bytes read above; the parsed tree served only to find the to-do and its
    // sequence. On failure nothing has been written yet.
    const std::optional<QByteArray> edited = ical::editFirstTodo(*bytes, edits);
    if (!edited) {
        result.status = TodoWriteResult::Status::failed;
        result.error = unreadableItem();
        return result;
    }
    try {
        // The calendar is the user's: an item kept elsewhere through a link is edited there.
        writeFileAtomically(found->path, *edited, FileAccess::usual, LinkAtPath::follow);
    } catch (const KorvelError& writeError) {
        result.status = TodoWriteResult::Status::failed;
        result.error = writeError.message();
        return result;
    }
    result.status = TodoWriteResult::Status::saved;
    result.itemIdentifier = itemIdentifier;
    return result;
}

} // namespace korvel
