#pragma once
// A folder whose writes fail part-way, to check what a save leaves behind: on a 64 KiB tmpfs
// filled to the last page (needs the right to mount), or under a file-size limit of a few
// bytes with SIGXFSZ ignored (needs nothing).

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <sys/resource.h>

namespace korvel::test {

enum class WriteFault { fileSizeLimit, fullDisk };
inline constexpr WriteFault kWriteFaults[] = {WriteFault::fileSizeLimit, WriteFault::fullDisk};

class FailingWrites {
public:
    // Writes of more than this many bytes to one file fail under the file-size limit.
    static constexpr rlim_t kFileSizeLimit = 16;

    explicit FailingWrites(WriteFault fault);
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    // Why the fault cannot be made here (mounting refused); empty when it can.
    const QString& unavailable() const { return m_unavailable; }
    // An empty folder, writable until begin() and again after end().
    QString path() const { return m_root.path() + QStringLiteral("/data"); }
    // Fills the disk or lowers the limit.
    void begin();
    void end();

private:
    WriteFault m_fault;
    QTemporaryDir m_root;
    bool m_mounted = false;
    bool m_failing = false;
    QString m_unavailable;
    rlimit m_previousLimit{};
    void (*m_previousHandler)(int) = SIG_DFL;
};

// Runs each test of `Fixture` with `disk` ready for its fault; a fault this machine cannot
// make skips the test with the reason. Instantiate with ::testing::ValuesIn(kWriteFaults)
// and writeFaultName.
template <typename Fixture = ::testing::Test>
class FailingWritesTest : public Fixture, public ::testing::WithParamInterface<WriteFault> {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        disk.emplace(this->GetParam());
        if (!disk->unavailable().isEmpty())
            GTEST_SKIP() << disk->unavailable().toStdString();
    }

    std::optional<FailingWrites> disk;
};

std::string writeFaultName(const ::testing::TestParamInfo<WriteFault>& info);
void PrintTo(WriteFault fault, std::ostream* out);

} // namespace korvel::test
