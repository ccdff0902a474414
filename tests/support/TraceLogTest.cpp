/*
 * Writes trace lines through CSTraceScope into a log in a temporary folder and compares the text
 * that reaches the disk. Settings go into a registry key and are picked up by readSettings, so a
 * test configures first and logs afterwards. A scope can write once more when it is destroyed,
 * hence the inner blocks, which end before the log is read. The last test needs no fixture and
 * checks only how log names are put together.
 */
#include "support/tracing/CSTraceScope.h"

#include "support/system/SettingsKey.h"
#include "tests/harness/PrivateRegistry.h"
#include "tests/harness/TempFolder.h"

#include <gmock/gmock.h>

#include <regex>
#include <sstream>
#include <thread>

namespace zentyr {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class TraceLog : public testing::Test
{
protected:
    TraceLog() { m_log.setLogFileName(m_folder.path(), true); }

    void configure(const wchar_t* name, std::uint32_t value)
    {
        m_settings.writeInteger(name, value);
        m_log.readSettings();
    }

    static std::string textOf(const std::wstring& path)
    {
        const auto bytes = test::readFileBytes(path);
        return {bytes.begin(), bytes.end()};
    }

    /// The lines of the log, with "N" for each run of digits in a time and without this thread's id.
    std::vector<std::string> lines() const
    {
        std::ostringstream threadId;
        threadId << "0x" << std::hex << GetCurrentThreadId() << ',';
        std::istringstream text(std::regex_replace(textOf(m_log.logFileName()), std::regex(threadId.str()), ""));
        std::vector<std::string> result;
        // Only lines holding a time are changed: "12:30:05" becomes "N:N:N", while the "-7" of a
        // Code line stays to be compared.
        for (std::string line; std::getline(text, line);)
            result.push_back(line.find(" Time,") == line.npos ? line
                                                              : std::regex_replace(line, std::regex("\\d+"), "N"));
        return result;
    }

    // Has to stand before m_settings: members are built in order and destroyed in reverse, so it
    // is there before the key is created and until the key is gone.
    test::PrivateRegistry m_machineHive{HKEY_LOCAL_MACHINE};
    SettingsKey m_settings = SettingsKey::create(
        HKEY_LOCAL_MACHINE,
        L"SOFTWARE\\Halvorn\\10.0\\Zentyr Reports Designer Component\\Logging\\ztrunrt.Diagnostics");
    test::TempFolder m_folder;
    CSModuleTraceLog m_log;
};

TEST_F(TraceLog, NoFileIsMadeUnlessItIsADestination)
{
    // Destinations stored as text is not taken for a number, so the log stays off.
    m_settings.writeText(L"Destinations", L"1");
    m_log.readSettings();
    EXPECT_FALSE(m_log.isEnabled());
    CSTraceScope(m_log).logEvent(L"Open", L"File", L"a.rpt");

    configure(L"Destinations", 2);
    CSTraceScope(m_log).logEvent(L"Open", L"File", L"a.rpt");
    EXPECT_THAT(m_folder.contents(), IsEmpty());
}

TEST_F(TraceLog, ScopesWriteTheirEntriesAndTheTimesAskedFor)
{
    configure(L"Destinations", 1);
    configure(L"Position", 0);
    {
        CSTraceScope trace(m_log);
        trace.start(L"Open");
        trace.logLong(L"Code", -7);
        trace.logBool(L"Saved", true);
    }
    configure(L"Position", 3);
    {
        CSTraceScope trace(m_log);
        trace.start(L"Print");
        trace.stop(L"100%s");
    }
    EXPECT_THAT(lines(),
                ElementsAre("Thread,Event,Data,Value", R"(Open,Code,"-7")", R"(Open,Saved,"TRUE")",
                            R"(Open,Elapsed Time,"N")", R"(Print,Start Time,"N:N:N")", R"(Print,STOP,"100%s")"));
}

TEST_F(TraceLog, ErrorsOnlySilencesOtherScopes)
{
    configure(L"Destinations", 1);
    configure(L"LogErrorsOnly", 5);
    CSTraceScope(m_log).start(L"Quiet");
    {
        CSTraceScope trace(m_log);
        trace.start(L"Failure", true);
        trace.logShort(L"Code", 65535);
        // An entry with its own event name is dropped even inside a failing scope, while logShort,
        // which uses the scope's event, is kept.
        trace.logEventBool(L"Quiet", L"Again", false);
    }
    EXPECT_THAT(lines(), ElementsAre("Thread,Event,Data,Value", R"(Failure,Code,"65535")"));
}

TEST_F(TraceLog, ThreadsLoseNoLines)
{
    configure(L"Destinations", 1);
    const auto writeMany = [this] {
        for (int i = 0; i < 50; ++i)
            CSTraceScope(m_log).logEvent(L"Batch", L"Row", L"value");
    };
    std::thread other(writeMany);
    writeMany();
    other.join();
    // Two threads of 50 lines each plus one header; a lost line or a second header would change
    // the sum.
    EXPECT_EQ(lines().size(), 101u);
}

TEST_F(TraceLog, AnEntryThatCannotBeWrittenGoesToTheFailedFile)
{
    configure(L"Destinations", 1);
    // A folder of the log's own name makes opening the file fail. The error code set next must
    // survive that, so that logging does not disturb its caller's GetLastError.
    ASSERT_TRUE(CreateDirectoryW(m_log.logFileName().c_str(), nullptr));
    SetLastError(ERROR_DISK_FULL);
    CSTraceScope(m_log).logEvent(L"Open", L"File", L"a.rpt");
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL});

    const std::string complaint = textOf(m_log.logFileName() + L".FAILED");
    EXPECT_THAT(complaint, testing::StartsWith("Unexpected failure in file operation [open], errno is ["));
    EXPECT_THAT(complaint, HasSubstr(",Open,File,\"a.rpt\"\n]"));
}

TEST(TraceLogName, IsMadeFromHostComponentAndSubName)
{
    // An empty component becomes "unknown" and an empty sub-name is left out. In a file name the
    // sub-name goes before the suffix: trace.log gives trace_Sub.log. The suffix is matched by
    // case, so trace.LOG gains .log, and a name of just four characters is not split: .log gives
    // .log_Sub.log and abcd stays.
    const struct
    {
        const wchar_t* component;
        const wchar_t* subName;
        const wchar_t* name;
        bool isFolder;
        const wchar_t* path;
    } cases[] = {
        {L"rt", L"Sub", L"C:\\logs\\", true, L"C:\\logs\\support_tests.rt.Sub.log"},
        {L"", L"", L"C:\\logs", true, L"C:\\logs/support_tests.unknown.log"},
        {L"rt", L"Sub", L"trace.log", false, L"trace_Sub.log"},
        {L"rt", L"Sub", L".log", false, L".log_Sub.log"},
        {L"rt", L"", L"trace.log", false, L"trace.log"},
        {L"rt", L"", L"trace.LOG", false, L"trace.LOG.log"},
        {L"rt", L"", L"abcd", false, L"abcd"},
    };
    for (const auto& each : cases) {
        CSTraceLog log(each.component, each.subName);
        log.setLogFileName(each.name, each.isFolder);
        EXPECT_EQ(log.logFileName(), each.path);
    }
}

} // namespace
} // namespace zentyr
