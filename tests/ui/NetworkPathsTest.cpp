// Paths turned into network paths, with the network's answers written out here: one mapped drive, and the shares of
// this computer.

#include "ui/controls/NetworkPaths.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

// Turns drive paths into network paths over a fixed set of lookups, so that the answers do not
// depend on the machine. The three functions here stand in for the mapped drive, the list of
// shares and the computer's name; the Network fixture installs them and puts the former ones back.
// The last test leaves the system's own lookups in place.
std::optional<std::wstring> mappedN(const std::wstring& drive)
{
    if (drive == L"N:" || drive == L"n:")
        return std::wstring(L"\\\\sales-server\\data");
    return std::nullopt;
}

std::vector<LocalShare> shares()
{
    // The entries are chosen to mislead: a hidden share comes before the visible one for the same
    // folder, one share has no folder, "C:\Sh" is the beginning of "C:\Shared", and "D:\" already
    // ends in a backslash.
    return {{L"hidden$", L"C:\\Shared"},
            {L"empty", L""},
            {L"sh", L"C:\\Sh"},
            {L"shared", L"C:\\Shared"},
            {L"root", L"D:\\"}};
}

std::wstring computer()
{
    return L"THISPC";
}

struct Network : testing::Test
{
    // Installing returns the lookups that were in force, and they are kept for the destructor.
    Network() : previous(installNetworkLookups({&mappedN, &shares, &computer})) {}
    ~Network() override { installNetworkLookups(previous); }
    NetworkLookups previous;
};

TEST_F(Network, TurnsMappedAndSharedPathsAndLeavesTheRest)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* unc;
    };
    // For "C:\Shared\Q1\orders.mdb" the folder "C:\Sh" matches as text but ends in the middle of a
    // name, so "shared" is used and the rest of the path is appended.
    for (const Case& each : {
             Case{L"N:\\Sales\\orders.mdb", L"\\\\sales-server\\data\\Sales\\orders.mdb"},
             Case{L"n:\\orders.mdb", L"\\\\sales-server\\data\\orders.mdb"},
             Case{L"C:\\Shared\\Q1\\orders.mdb", L"\\\\THISPC\\shared\\Q1\\orders.mdb"}, // not the hidden share
             Case{L"c:\\SHARED\\orders.mdb", L"\\\\THISPC\\shared\\orders.mdb"},
             Case{L"D:\\Books\\ledger.mdb", L"\\\\THISPC\\root\\Books\\ledger.mdb"},
             Case{L"C:\\Short\\orders.mdb", L"C:\\Short\\orders.mdb"}, // C:\Sh is another folder
             Case{L"E:\\Local\\orders.mdb", L"E:\\Local\\orders.mdb"},
             Case{L"\\\\other\\share\\orders.mdb", L"\\\\other\\share\\orders.mdb"},
             Case{L"", L""},
             Case{L"orders.mdb", L"orders.mdb"},
             Case{L"1:\\orders.mdb", L"1:\\orders.mdb"},
         })
        EXPECT_EQ(toUncPath(each.path), each.unc) << each.path;
}

TEST_F(Network, SaysWhetherADriveIsLocal)
{
    bool isLocal = true;
    EXPECT_EQ(driveToUnc(L"N:\\Sales\\", isLocal, true), L"\\\\sales-server\\data\\Sales\\");
    EXPECT_FALSE(isLocal);
    // The path is shared, yet with false as the last argument a local drive gives no path. An
    // empty result thus has two meanings, and only `isLocal` tells this case from the path without
    // a drive below.
    EXPECT_EQ(driveToUnc(L"C:\\Shared\\", isLocal, false), std::nullopt);
    EXPECT_TRUE(isLocal);
    EXPECT_EQ(driveToUnc(L"E:\\Local\\", isLocal, true), L"E:\\Local\\");
    EXPECT_TRUE(isLocal);
    EXPECT_EQ(driveToUnc(L"Sales\\", isLocal, true), std::nullopt);
    EXPECT_FALSE(isLocal);
    EXPECT_TRUE(isUncPath(L"\\\\server\\share"));
    EXPECT_FALSE(isUncPath(L"\\server"));
}

TEST(NetworkWithoutName, LeavesLocalPathsWhenTheComputerHasNoName)
{
    // This test does not use the fixture, so it puts the lookups back itself; the check before
    // that is an EXPECT, which does not leave the test on failure.
    const NetworkLookups previous = installNetworkLookups({&mappedN, &shares, [] { return std::wstring(); }});
    EXPECT_EQ(localShareUncPath(L"C:\\Shared\\orders.mdb"), L"C:\\Shared\\orders.mdb");
    installNetworkLookups(previous);
}

// The system's libraries answer without failing, whatever this machine's network is.
TEST(NetworkOfTheSystem, AnswersForAnUnmappedDrive)
{
    // Starts as false, so the later true must have been written by the call.
    bool isLocal = false;
    const auto root = driveToUnc(L"Q:\\nothing\\", isLocal, true);
    EXPECT_TRUE(isLocal);
    EXPECT_TRUE(root.has_value());
}

} // namespace
} // namespace zentyr::ui
