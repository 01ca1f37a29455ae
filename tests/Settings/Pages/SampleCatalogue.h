#pragma once
// The eight catalogue ids as settings rows, titled by their ids in capitals.

#include "Shared/Catalog/KorvletDescriptor.h"

#include <vector>

namespace korvel::test {

inline std::vector<KorvletDescriptor> sampleCatalogue()
{
    std::vector<KorvletDescriptor> rows;
    for (const char* id : {"calendar", "recorder", "media", "files", "clipboard", "calculator", "reminders", "notes"})
        rows.push_back({id, QString(id).toUpper(), {}, "calendar", Qt::red});
    return rows;
}

} // namespace korvel::test
