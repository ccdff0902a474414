/*
 * Values are written to the registry, option groups are read through their getters, and the
 * results are compared; saving is checked in the opposite direction. A group reads its values on
 * first use and keeps them, so a test writes before it calls a getter, or calls freeOptionGroups
 * to have them read again. The groups are shared by the whole process, which is why the fixture
 * frees them before and after each test. The last tests go below the groups, to the current
 * folders and the profile functions.
 */
#include "support/options/Options.h"

#include "support/system/Profile.h"
#include "tests/harness/PrivateRegistry.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

class Options : public testing::Test
{
protected:
    // Groups left from an earlier test would hide the values that this one writes.
    Options() { freeOptionGroups(); }
    ~Options() override { freeOptionGroups(); }

    static SettingsKey user(const std::wstring& section)
    {
        return SettingsKey::create(HKEY_CURRENT_USER, path(section));
    }

    static SettingsKey machine(const std::wstring& section)
    {
        return SettingsKey::create(HKEY_LOCAL_MACHINE, path(section));
    }

private:
    static std::wstring path(const std::wstring& section)
    {
        return L"Software\\Halvorn\\10.0\\Zentyr Reports Designer Component\\" + section;
    }

    // Stands in for the machine's part of the registry while a test runs. The destructor's body
    // frees the groups before this member goes.
    test::PrivateRegistry m_machineHive{HKEY_LOCAL_MACHINE};
};

TEST_F(Options, TheUsersValueHidesTheMachinesEvenWhenItIsUnusable)
{
    machine(L"ReportView").writeText(L"SnapToGrid", L"No");
    machine(L"ReportView").writeText(L"ShowFields", L"No");
    machine(L"ReportView").writeInteger(L"GridSize", 200);
    machine(L"ReportView").writeInteger(L"MaxSubreportTabTextChars", 0x10007);
    // Only "No" in this exact case counts, so "no" is unusable. It still hides the machine's "No",
    // and the option keeps its default, true.
    user(L"ReportView").writeText(L"SnapToGrid", L"no");
    user(L"ReportView").writeInteger(L"GridSize", 300);
    user(L"NewReportOptions").writeText(L"UseFrontEndDialog", L"No");

    // ShowFields has no user value and comes from the machine. Of 0x10007 only the low 16 bits are
    // kept, which gives 7. The front-end dialog option belongs to this group although it is stored
    // in another section.
    const ReportViewOptions& options = getReportViewOptions();
    EXPECT_TRUE(options.snapToGrid);
    EXPECT_FALSE(options.showFields);
    EXPECT_EQ(options.gridSize, 300);
    EXPECT_EQ(options.maxSubreportTabTextChars, 7);
    EXPECT_FALSE(options.useFrontEndDialog);
}

TEST_F(Options, AGroupIsLoadedOnceUntilItIsFreedOrReplaced)
{
    EXPECT_EQ(getReportViewOptions().gridSize, 120);
    // The group is already loaded with the default of 120, so this value is not seen until the
    // groups are freed.
    user(L"ReportView").writeInteger(L"GridSize", 15);
    EXPECT_EQ(getReportViewOptions().gridSize, 120);
    freeOptionGroups();
    EXPECT_EQ(getReportViewOptions().gridSize, 15);

    // The map takes ownership of the new group, and the getter returns that very object from then
    // on.
    const CSOptionGroup& replacement = getOptionGroupMap().registerOptionGroup(std::make_unique<ReportViewOptions>());
    EXPECT_EQ(&getReportViewOptions(), &replacement);
}

TEST_F(Options, ColoursAreReadInAnyBase)
{
    // The prefix chooses the base: 0x is hexadecimal and a leading 0 octal, so 0377 is 3 * 64 + 7
    // * 8 + 7 = 255. Text that is not a number gives the default, 0x969696.
    const std::pair<const wchar_t*, COLORREF> cases[] = {{L"0x0000FF", 255}, {L"255", 255},
                                                         {L"0377", 255},     {L"0xffffffff", 0xFFFFFFFF},
                                                         {L"red", 0x969696}, {L"", 0x969696}};
    for (const auto& [text, colour] : cases) {
        user(L"ReportView").writeText(L"SuppressedFieldTextColour", text);
        freeOptionGroups();
        EXPECT_EQ(getReportViewOptions().suppressedFieldTextColour, colour);
    }
}

TEST_F(Options, MagnificationIsKeptOnlyWithinItsRange)
{
    // 25/2 is 12.5 and is kept, while 13 is too large, 2/3 is below one and a zero denominator is
    // no ratio. Ten times 0x1999999A is 4 more than 32 bits hold, so a range check that multiplies
    // in 32 bits could wrap to a small number and accept it.
    const struct
    {
        std::uint32_t numerator;
        std::uint32_t denominator;
        bool kept;
    } cases[] = {{25, 2, true}, {13, 1, false}, {2, 3, false}, {2, 0, false}, {0x1999999A, 2, false}};
    for (const auto& each : cases) {
        user(L"Export").writeInteger(L"BitMapMagnifNumerator", each.numerator);
        user(L"Export").writeInteger(L"BitMapMagnifDenominator", each.denominator);
        freeOptionGroups();
        // A refused ratio resets both halves to 1, not only the half that is out of range.
        EXPECT_EQ(getExportOptions().bitmapMagnificationNumerator, each.kept ? each.numerator : 1);
        EXPECT_EQ(getExportOptions().bitmapMagnificationDenominator, each.kept ? each.denominator : 1);
    }
}

TEST_F(Options, LoadingCorrectsUnusableValues)
{
    // 14 is refused and gives the default, although 15 is accepted in the test above.
    user(L"ReportView").writeInteger(L"GridSize", 14);
    // Only two of the four numbers are given; the bottom edge comes out as 0.
    user(L"Formula Workshop").writeText(L"Editor Position", L"-5,6");
    // Turning off IndexSpeed also turns off grouping on the server, even though that is stored as
    // "Yes".
    user(L"DatabaseOptions").writeText(L"IndexSpeed", L"No");
    user(L"DatabaseOptions").writeText(L"GroupingOnServer", L"Yes");
    user(L"DatabaseOptions").writeText(L"DisplayDBFieldBy", L"Description");
    // This is not the stored form, which is "LinkByKey", so the link method falls back to its
    // default.
    user(L"DatabaseOptions").writeText(L"LinkMethod", L"ByKey");
    // Stored in seconds and held in milliseconds.
    user(L"DatabaseServer").writeInteger(L"BrowseTimeout", 7);
    // Longer text is cut to 128 characters.
    user(L"FetchOptions").writeText(L"TableNameLike", std::wstring(200, L't'));

    EXPECT_EQ(getReportViewOptions().gridSize, 120);
    const FormulaWorkshopOptions& workshop = getFormulaWorkshopOptions();
    EXPECT_EQ(workshop.fontFace, L"Courier New");
    EXPECT_EQ(workshop.editorPosition.left, -5);
    EXPECT_EQ(workshop.editorPosition.bottom, 0);
    const DatabaseOptions& database = getDatabaseOptions();
    EXPECT_FALSE(database.groupingOnServer);
    EXPECT_EQ(database.displayFieldBy, DisplayFieldBy::description);
    EXPECT_EQ(database.linkMethod, LinkMethod::byKeyThenName);
    EXPECT_EQ(database.browseTimeoutMilliseconds, 7000u);
    EXPECT_EQ(database.tableNameLike, std::wstring(128, L't'));
}

TEST_F(Options, ShutDownWritesEachKindInItsStoredForm)
{
    getReportViewOptions().defaultDataType = -2;
    getFormulaWorkshopOptions().editorPosition = {-1, 2, 30, 40};
    getFormulaWorkshopOptions().replaceHistory[14] = L"last";
    getDatabaseOptions().linkMethod = LinkMethod::byKey;
    // A value outside the enumeration, which is saved as "Name".
    getDatabaseOptions().displayFieldBy = static_cast<DisplayFieldBy>(9);
    getDatabaseOptions().dataExplorerDatabaseOrder = L"never written";
    getFormatOptions().textualObjectsCanShrink = true;
    PasteReportPartInfoOptions& paste = getPasteReportPartInfoOptions();
    // With both identifiers set, the repository's is saved, the URI is saved empty and the package
    // number becomes 0xFFFFFFFF instead of 4.
    paste.reportUri = paste.repositoryReportIdentifier = L"sales";
    paste.packageId = 4;
    saveAllOptionGroups();

    // Integers are stored unsigned, so -2 is read back as 0xFFFFFFFE.
    EXPECT_EQ(user(L"NewReportOptions").readInteger(L"DefaultDataType"), 0xFFFFFFFE);
    EXPECT_EQ(user(L"ReportView").readText(L"SuppressedFieldTextColour"), L"0x969696");
    EXPECT_EQ(user(L"ReportView").readText(L"SnapToGrid"), L"Yes");
    EXPECT_EQ(user(L"Formula Workshop").readText(L"Editor Position"), L"-1,2,30,40");
    EXPECT_EQ(user(L"Formula Workshop").readText(L"Replace14"), L"last");
    EXPECT_EQ(user(L"Formula Workshop").readInteger(L"Keyword"), 0xFF0000u);
    EXPECT_EQ(user(L"DatabaseOptions").readText(L"LinkMethod"), L"LinkByKey");
    EXPECT_EQ(user(L"DatabaseOptions").readText(L"DisplayDBFieldBy"), L"Name");
    // No value at all, as opposed to an empty one: this option and TextualObjectsCanShrink are not
    // written even when they have been changed.
    EXPECT_EQ(user(L"DatabaseOptions").readText(L"DataExplorerDatabaseOrder"), std::nullopt);
    EXPECT_EQ(user(L"DatabaseServer").readInteger(L"BrowseTimeout"), 5u);
    EXPECT_EQ(user(L"FormatOptions").readText(L"TextualObjectsCanShrink"), std::nullopt);
    EXPECT_EQ(user(L"PasteReportPartInfo").readText(L"Report URI"), L"");
    EXPECT_EQ(user(L"PasteReportPartInfo").readText(L"Enterprise Report Identifier"), L"sales");
    EXPECT_EQ(user(L"PasteReportPartInfo").readInteger(L"Report object PackageID"), 0xFFFFFFFF);
}

TEST_F(Options, CurrentFoldersStartFromTheirGroups)
{
    user(L"DatabaseOptions").writeText(L"DataDirectory", L"D:\\data\\");
    user(L"Export").writeText(L"ExportDirectory", L"D:\\out\\");
    CSOptionStore store;
    EXPECT_EQ(store.getCurrentDataFolder(), L"D:\\data\\");
    // The file name is cut off, and the folder keeps its closing backslash.
    store.setCurrentDataFolder(L"E:\\sales\\2003.mdb");
    EXPECT_EQ(store.getCurrentDataFolder(), L"E:\\sales\\");

    // An empty path leaves the current export folder as it was.
    store.setCurrentExportFolder(L"");
    EXPECT_EQ(store.getCurrentExportFolder(), L"D:\\out\\");
    store.setCurrentExportFolder(L"E:\\pdf\\a.pdf");
    // The export folder is also passed on to its option group.
    EXPECT_EQ(getExportOptions().exportDirectory, L"E:\\pdf\\");
}

TEST_F(Options, MachineValuesAreTakenWhateverTheirType)
{
    // In UTF-16 these are "h", "i" and half of a third character. Five bytes read as text drop the
    // half, four read as an integer give 0x00690068 in little-endian order, and two are too few
    // for an integer, so the default is returned.
    const BYTE unterminated[] = {'h', 0, 'i', 0, 'x'};
    RegSetValueExW(machine(L"Section").get(), L"Five", 0, REG_BINARY, unterminated, 5);
    RegSetValueExW(machine(L"Section").get(), L"Four", 0, REG_BINARY, unterminated, 4);
    RegSetValueExW(machine(L"Section").get(), L"Two", 0, REG_BINARY, unterminated, 2);
    EXPECT_EQ(getMachineProfileString(L"Section", L"Five"), L"hi");
    EXPECT_EQ(getMachineProfileInt(L"Section", L"Four", -1), 0x00690068);
    EXPECT_EQ(getMachineProfileInt(L"Section", L"Two", -1), -1);

    // The location is shared by the whole process. With an empty profile name, reading returns the
    // default and writing fails.
    const ProfileLocation usual = std::exchange(profileLocation(), {.profileName = L""});
    EXPECT_EQ(getMachineProfileString(L"Section", L"Five", L"default"), L"default");
    EXPECT_FALSE(writeUserProfileInt(L"Section", L"Four", 1));
    // Put back for the tests that follow; the EXPECT checks above do not leave the test when they
    // fail, so this line is still reached.
    profileLocation() = usual;
}

} // namespace
} // namespace zentyr
