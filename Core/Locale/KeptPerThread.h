#pragma once
// ICU formatters kept per thread: opening one loads the locale's data (a date pattern
// generator alone takes about a millisecond), while using one is cheap.

#include <QHash>
#include <QString>

#include <memory>

namespace korvel::icu {

// The formatter kept under `key` on this thread, opened by `open` (a std::unique_ptr with
// its closer) the first time; null when opening fails. At most `Kept` per type, then they
// are all closed and opened again as needed.
template <typename T, qsizetype Kept, typename Open>
T* keptPerThread(const QString& key, Open open)
{
    thread_local QHash<QString, std::shared_ptr<T>> kept;
    if (const auto found = kept.constFind(key); found != kept.cend())
        return found->get();
    auto made = open();
    if (!made)
        return nullptr;
    if (kept.size() >= Kept)
        kept.clear();
    return kept.insert(key, std::shared_ptr<T>(std::move(made)))->get();
}

} // namespace korvel::icu
