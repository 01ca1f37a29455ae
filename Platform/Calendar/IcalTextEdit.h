#pragma once
// Changing a few properties of a to-do in iCalendar text without writing the rest anew: other
// programs keep their own layout (comma lists, parameters, folding), and a line that is not
// changed is left as it was, byte for byte.

#include <QByteArray>

#include <optional>
#include <vector>

namespace korvel::ical {

struct PropertyEdit {
    // The property's name, in upper case ("STATUS").
    QByteArray name;
    // The whole new content line without its line break ("STATUS:COMPLETED"); empty removes
    // the property.
    QByteArray line;
};

// `text` with the first VTODO's own properties named by `edits` changed: a property that is
// set takes the place of its first line, or goes before the to-do's first sub-component when
// it had none; its other lines go. Lines of sub-components and of other components are never
// touched; new lines end as the text's first line does. None when the text holds no complete
// VTODO.
std::optional<QByteArray> editFirstTodo(const QByteArray& text, const std::vector<PropertyEdit>& edits);

} // namespace korvel::ical
