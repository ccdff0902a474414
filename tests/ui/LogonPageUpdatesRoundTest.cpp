// A seeded round of a driver's page updates on the open logon sheet: random shows, hides and activations of its tab
// pages and its advanced page, by names in any case and with booleans that are and are not VARIANT_TRUE. After each
// one the sheet is judged against a model of which pages are shown, and against the system's own sheet: going to each
// of its pages in turn must show our page of that position, in the order of the records with the advanced page last,
// and each tab record's "PropInfo_Tab" must say whether its page is in the sheet.

#include "tests/harness/RandomSeed.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/LogonRecordMaking.h"
#include "ui/logon-dialogs/DbLogonAdvancePage.h"
#include "ui/logon-dialogs/DbLogonSheet.h"
#include "ui/logon-dialogs/DbLogonTabPage.h"
#include "ui/logon-dialogs/LogonRecords.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cwctype>
#include <random>

namespace zentyr::ui {
namespace {

using test::advancedPage;
using test::DialogDriver;
using test::make;
using test::Record;
using test::ScriptedLogonSource;
using test::tabPage;
using test::update;

constexpr wchar_t seedVariable[] = L"ZENTYR_LOGON_PAGES_SEED";
constexpr std::size_t tabPages = 5;
constexpr int updatesInARound = 40;

std::wstring pageName(std::size_t index)
{
    return index == tabPages ? L"Advanced" : L"Page" + std::to_wstring(index);
}

/// The name as a driver may write it: the sheet matches page names whatever their case.
std::wstring inSomeCase(std::wstring name, std::mt19937& random)
{
    for (wchar_t& character : name)
        if (random() % 2)
            character = static_cast<wchar_t>(std::towupper(character));
    return name;
}

Record booleanValue(VARIANT_BOOL value)
{
    Variant made;
    made.vt = VT_BOOL;
    made.boolVal = value;
    return {.type = QEValueType::boolean, .value = made};
}

/// One update of a round, and what the model expects of it.
struct PageUpdate
{
    std::size_t page;
    std::uint32_t type;   ///< 2 or 3 shows or hides, 4 activates
    VARIANT_BOOL value;   ///< for 2 and 3: VARIANT_TRUE shows, anything else hides
    std::wstring written; ///< the page's name as the update gives it
};

class LogonPagesModel
{
public:
    explicit LogonPagesModel(std::vector<bool> shown) : m_shown(std::move(shown)) {}

    /// Never leaves the sheet without a page, which the system's sheet does not allow.
    PageUpdate next(std::mt19937& random)
    {
        for (;;) {
            PageUpdate made{random() % (tabPages + 1), 0, VARIANT_FALSE, {}};
            made.written = inSomeCase(pageName(made.page), random);
            const unsigned kind = random() % 5;
            made.type = kind == 4 ? 4 : 2 + kind % 2;
            made.value = kind <= 1 ? VARIANT_TRUE : kind == 2 ? VARIANT_FALSE : 1;
            const bool shows = made.type == 4 || made.value == VARIANT_TRUE;
            if (shows || shownCount() > 1 || !m_shown[made.page])
                return made;
        }
    }
    void apply(const PageUpdate& done) { m_shown[done.page] = done.type == 4 || done.value == VARIANT_TRUE; }
    bool shown(std::size_t page) const { return m_shown[page]; }
    std::size_t shownCount() const { return static_cast<std::size_t>(std::ranges::count(m_shown, true)); }
    /// The position that a shown page has in the sheet: the shown pages before it in record order.
    int position(std::size_t page) const
    {
        return static_cast<int>(std::count(m_shown.begin(), m_shown.begin() + static_cast<std::ptrdiff_t>(page), true));
    }

private:
    std::vector<bool> m_shown; ///< the tab pages in record order, then the advanced page
};

TEST(LogonPageUpdates, ASeededRoundOfShowsHidesAndActivationsKeepsThePagesInRecordOrder)
{
    ScriptedUser user;
    const std::uint32_t seed = test::printedSeed(seedVariable, "logon pages");
    SCOPED_TRACE(testing::Message() << "logon pages seed " << seed);
    std::mt19937 random(seed);

    std::vector<Record> records;
    std::vector<bool> shown;
    for (std::size_t page = 0; page < tabPages; ++page) {
        shown.push_back(page == 0 || random() % 2);
        records.push_back(tabPage(pageName(page), {{.name = L"Setting" + std::to_wstring(page)}}, shown.back()));
    }
    records.push_back(advancedPage({}));
    shown.push_back(true); // the advanced page is always added
    ScriptedLogonSource source(std::move(records));
    DbLogonSheet sheet(&source, L"");
    LogonPagesModel model(shown);
    std::vector<ComPtr<IQEProperty>> answers;

    auto pageAt = [&](std::size_t page) -> CSPropertyPage* {
        return page == tabPages ? static_cast<CSPropertyPage*>(sheet.advancedPage()) : sheet.tabPage(page);
    };
    auto judge = [&](HWND window, const std::wstring& after) {
        SCOPED_TRACE(after);
        ASSERT_EQ(sheet.pageCount(), model.shownCount());
        ASSERT_EQ(SendMessageW(PropSheet_GetTabControl(window), TCM_GETITEMCOUNT, 0, 0),
                  static_cast<LRESULT>(model.shownCount()))
            << "the system's sheet holds another number of pages";
        for (std::size_t page = 0; page <= tabPages; ++page) {
            const int expected = model.shown(page) ? model.position(page) : -1;
            EXPECT_EQ(sheet.pageIndex(*pageAt(page)), expected) << "page " << page;
            if (page < tabPages) {
                ComPtr<IQEProperty> tab;
                VARIANT_BOOL inSheet = VARIANT_FALSE;
                ASSERT_HRESULT_SUCCEEDED(findPropertyInfo(sheet.tabPage(page)->record(), LogonInfo::tab, tab, false));
                ASSERT_HRESULT_SUCCEEDED(getBoolValue(tab.get(), inSheet));
                EXPECT_EQ(inSheet, model.shown(page) ? VARIANT_TRUE : VARIANT_FALSE) << "page " << page;
            }
        }
        // The system shows our page of each position when it goes there.
        for (std::size_t page = 0; page <= tabPages; ++page) {
            if (!model.shown(page))
                continue;
            PropSheet_SetCurSel(window, nullptr, model.position(page));
            EXPECT_EQ(test::shownPage(window), pageAt(page)->handle()) << "position " << model.position(page);
        }
    };

    DialogDriver driver;
    driver.then([&](HWND window) {
        judge(window, L"opening");
        for (int round = 0; round < updatesInARound && !testing::Test::HasFatalFailure(); ++round) {
            const PageUpdate next = model.next(random);
            Record value = next.type == 4 ? Record{.value = Variant(L"")} : booleanValue(next.value);
            answers.push_back(make({.name = L"answer", .info = {update(next.written, next.type, std::move(value))}}));
            sheet.applyUpdates(answers.back()->children());
            model.apply(next);
            if (next.type == 4)
                EXPECT_EQ(sheet.activePageIndex(), model.position(next.page)) << "activating " << next.written;
            const std::wstring after = L"update " + std::to_wstring(round) + L": type " + std::to_wstring(next.type) +
                                       L" of " + next.written + L" with " + std::to_wstring(next.value);
            judge(window, after);
        }
        DialogDriver::key(window, VK_ESCAPE);
    });
    driver.startOnNextDialog();
    EXPECT_EQ(sheet.doModal(), IDCANCEL);
    EXPECT_EQ(driver.stepsRun(), 1u);
}

} // namespace
} // namespace zentyr::ui
