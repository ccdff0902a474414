// A seeded round of the Section Expert: random options and background colours set on random lines of the sheet, each
// sheet's OK as one command, and the saved report judged against the same values set through the automation's
// sections; undo gives back the bytes from before each sheet.

#include "automation/proxies/RDSectionProxy.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "support/commands/CSCommand.h"
#include "support/commands/CommandHistory.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/RandomSeed.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/formatstyles/PageDriving.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/section-expert/SectionExpertIds.h"
#include "ui/section-expert/VFormatSectionSheet.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <random>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::shownPage;

constexpr wchar_t seedVariable[] = L"ZENTYR_SECTION_EXPERT_SEED";
constexpr wchar_t roundsVariable[] = L"ZENTYR_SECTION_EXPERT_ROUNDS";
constexpr int defaultRounds = 12;

/// A box of the Common page and the automation's members that set the same option of a section and of an area; an
/// area has none of the last two. The line of an area of one section sets the page breaks of the area and the rest of
/// the section.
struct Box
{
    int id;
    HRESULT (STDMETHODCALLTYPE ISection::*putSection)(VARIANT_BOOL);
    HRESULT (STDMETHODCALLTYPE IArea::*putArea)(VARIANT_BOOL);
    bool isAreasWhenAlone = false;
};

constexpr Box boxes[] = {
    {sectionSuppressCheck, &ISection::put_Suppress, &IArea::put_Suppress},
    {sectionBottomOfPageCheck, &ISection::put_PrintAtBottomOfPage, &IArea::put_PrintAtBottomOfPage, true},
    {sectionNewPageBeforeCheck, &ISection::put_NewPageBefore, &IArea::put_NewPageBefore, true},
    {sectionNewPageAfterCheck, &ISection::put_NewPageAfter, &IArea::put_NewPageAfter, true},
    {sectionResetPageNumberCheck, &ISection::put_ResetPageNumberAfter, &IArea::put_ResetPageNumberAfter, true},
    {sectionKeepTogetherCheck, &ISection::put_KeepTogether, &IArea::put_KeepTogether},
    {sectionSuppressBlankCheck, &ISection::put_SuppressIfBlank, nullptr},
    {sectionUnderlayCheck, &ISection::put_UnderlaySection, nullptr},
};

/// Named colours of the picker's popup, and one that only the colour dialog gives.
constexpr COLORREF colours[] = {RGB(255, 0, 0),     RGB(0, 0, 0x80),  RGB(0xC0, 0xC0, 0xC0),
                                RGB(0, 0x80, 0x80), RGB(255, 255, 0), RGB(0x12, 0x34, 0x56)};

/// What a report's areas and sections say, one line each, for a difference that a person can read.
std::wstring optionsOf(const RDReportDefinition& report)
{
    std::wstring text;
    const auto describe = [&](const std::wstring& name, const RDSectionOptions& options) {
        text += name + L": visible " + std::to_wstring(options.visible) + L", bottom " +
                std::to_wstring(options.printAtBottomOfPage) + L", before " + std::to_wstring(options.newPageBefore) +
                L", after " + std::to_wstring(options.newPageAfter) + L", reset " +
                std::to_wstring(options.resetPageNumberAfter) + L", together " + std::to_wstring(options.keepTogether) +
                L", blank " + std::to_wstring(options.suppressIfBlank) + L", underlay " +
                std::to_wstring(options.underlaySection) + L", colour " + std::to_wstring(options.backColour) + L"\n";
    };
    for (const RDSection* section : report.sectionOrder()) {
        describe(L"area of " + section->getShortName(), section->getArea()->getOptions());
        describe(section->getShortName(), section->getSectionOptions());
    }
    return text;
}

int roundCount()
{
    const wchar_t* given = _wgetenv(roundsVariable);
    return given ? std::max(1, _wtoi(given)) : defaultRounds;
}

struct SectionExpertRound : testing::Test
{
    // Every other area has two sections, so that the lines are an area's, a section's, or both at once.
    SectionExpertRound()
    {
        for (test::TestReport* report : {&viaSheet, &viaAutomation}) {
            report->addGroup(report->column(L"Orders.Customer"));
            const std::vector<RDSection*> firsts = report->definition().sectionOrder();
            for (std::size_t at = 0; at < firsts.size(); at += 2)
                report->definition().insertSection(firsts[at]->createSibling(1));
            report->document->setModified(false);
        }
    }

    test::InstalledProxies proxies;
    ScriptedUser user;
    test::TestReport viaSheet;
    test::TestReport viaAutomation;
};

TEST_F(SectionExpertRound, TheSheetWritesWhatTheAutomationWrites)
{
    const std::uint32_t seed = test::printedSeed(seedVariable, "section expert");
    SCOPED_TRACE(testing::Message() << "section expert seed " << seed);
    std::mt19937 random(seed);
    VSectionList lines;
    ASSERT_EQ(lines.build(viaAutomation.definition(), nullptr), Status::ok);

    for (int round = 0; round < roundCount(); ++round) {
        SCOPED_TRACE(round);
        const auto line = static_cast<int>(random() % lines.size());
        const VSectionListEntry& entry = lines.entry(static_cast<std::size_t>(line));
        const bool isArea = entry.kind() == SectionEntryKind::area;
        const bool isAlone = entry.kind() == SectionEntryKind::combined;
        const bool withColour = !isArea && random() % 2 == 0;
        const std::size_t colour = random() % std::size(colours);
        struct Set
        {
            const Box* box;
            bool on;
        };
        std::vector<Set> set;
        DialogDriver driver;
        driver.startOnNextDialog();
        driver.then([line](HWND sheet) {
            HWND list = GetDlgItem(sheet, sectionList);
            SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
            PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(sectionList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        });
        driver.then([&](HWND sheet) {
            HWND page = shownPage(sheet);
            for (const Box& box : boxes) {
                if (random() % 2 != 0 || !IsWindowEnabled(GetDlgItem(page, box.id)))
                    continue;
                const bool on = random() % 2 == 0;
                set.push_back({&box, on});
                CheckDlgButton(page, box.id, on ? BST_CHECKED : BST_UNCHECKED);
                DialogDriver::click(page, box.id);
            }
            if (withColour)
                PropSheet_SetCurSel(sheet, nullptr, 1);
        });
        driver.then([&](HWND sheet) {
            HWND page = shownPage(sheet);
            if (!withColour)
                return;
            CheckDlgButton(page, sectionBackColourCheck, BST_CHECKED);
            DialogDriver::click(page, sectionBackColourCheck);
        });
        driver.then([&](HWND sheet) {
            HWND page = shownPage(sheet);
            if (withColour)
                test::pickColour(page, sectionBackColourList, colours[colour]);
        });
        driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });

        const std::vector<std::byte> before = viaSheet.records();
        std::unique_ptr<CSCommand> command;
        ASSERT_EQ(runSectionExpert(*viaSheet.document, nullptr, nullptr, command), Status::ok);
        ASSERT_EQ(driver.stepsRun(), 5u);
        ASSERT_TRUE(command);
        ASSERT_EQ(viaSheet.document->doCommand(std::move(command)), Status::ok);

        const auto area = entry.area->getProxyInterface<IArea>();
        const ComPtr<ISection> section = isArea ? ComPtr<ISection>() : entry.section->getProxyInterface<ISection>();
        for (const Set& each : set) {
            const VARIANT_BOOL on = each.on ? VARIANT_TRUE : VARIANT_FALSE;
            if (isArea || (isAlone && each.box->isAreasWhenAlone))
                ASSERT_EQ((area.get()->*each.box->putArea)(on), S_OK);
            else
                ASSERT_EQ((section.get()->*each.box->putSection)(on), S_OK);
        }
        if (withColour)
            ASSERT_EQ(section->put_BackColor(colours[colour]), S_OK);
        ASSERT_EQ(optionsOf(viaSheet.definition()), optionsOf(viaAutomation.definition())) << "line " << line;
        ASSERT_EQ(viaSheet.records(), viaAutomation.records()) << "line " << line;

        // The sheet's command undoes to the bytes from before it, and is done again.
        ASSERT_EQ(viaSheet.document->history().undo(), Status::ok);
        ASSERT_EQ(viaSheet.records(), before);
        ASSERT_EQ(viaSheet.document->history().redo(), Status::ok);
    }
}

} // namespace
} // namespace zentyr::ui
