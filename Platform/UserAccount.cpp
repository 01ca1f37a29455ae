/*
 * Reads the full name of the process's real user from the password database and cuts it out of the
 * GECOS field.
 */
#include "Platform/UserAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace korvel {

QString fullNameFromGecos(const QString& gecos)
{
    return gecos.section(QLatin1Char(','), 0, 0).trimmed();
}

QString accountFullName()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_gecos)
        return {};
    return fullNameFromGecos(QString::fromLocal8Bit(found->pw_gecos));
}

} // namespace korvel
