// A wizard of the data pages and the choice pages built so far, in the report wizard's order, for the tests that drive
// one page of it: the sheet opens on the page and its steps read and press the page's controls.
#pragma once

#include "designer/wizard/WizardInfo.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/tree/TreeMessages.h"
#include "ui/explorer/DataExplorerModel.h"
#include "ui/wizard/VWizardDataLinkPage.h"
#include "ui/wizard/VDataSourcePage.h"
#include "ui/wizard/VWizardChartPage.h"
#include "ui/wizard/VWizardCrossTabPage.h"
#include "ui/wizard/VWizardFieldsPage.h"
#include "ui/wizard/VWizardGridStylePage.h"
#include "ui/wizard/VWizardGroupPage.h"
#include "ui/wizard/VWizardGroupSortPage.h"
#include "ui/wizard/VWizardRecordFilterPage.h"
#include "ui/wizard/VWizardReportStylePage.h"
#include "ui/wizard/VReportWizardSheet.h"
#include "ui/wizard/VWizardSheet.h"
#include "ui/wizard/VWizardSummariesPage.h"
#include "ui/wizard/WizardIds.h"
#include "ui/wizard/WizardMessages.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentyr::test {

using Lines = std::vector<std::wstring>;

constexpr int fieldsPageIndex = 2;
constexpr int groupingPageIndex = 3;
constexpr int summariesPageIndex = 4;
constexpr int groupSortingPageIndex = 5;
constexpr int recordFilterPageIndex = 6;
constexpr int reportStylePageIndex = 7;
/// A cross-tab wizard's page, after the standard one's here.
constexpr int gridStylePageIndex = 8;
/// The chart pages, after the others, so that no page before them moves.
constexpr int chartPageIndex = 9;
constexpr int crossTabChartPageIndex = 10;
constexpr int crossTabPageIndex = 11;

/// The pages on a sheet of the kind given: a plain wizard sheet, or the report wizard's with its header picture.
template <class Sheet>
class ChoicePagesOn : public Sheet
{
public:
    using Sheet::Sheet;

protected:
    using Sheet::m_pages;

protected:
    Status addPages() override
    {
        m_pages.push_back(std::make_unique<ui::VDataSourcePage>(
            *this, dataSourceWizardTemplate, 0, ui::idOf(ui::dataHeaderTitle), ui::idOf(ui::dataHeaderSubtitle)));
        m_pages.push_back(std::make_unique<ui::VWizardDataLinkPage>(*this));
        m_pages.push_back(std::make_unique<ui::VWizardFieldsPage>(*this));
        m_pages.push_back(std::make_unique<ui::VWizardGroupPage>(*this));
        m_pages.push_back(std::make_unique<ui::VWizardSummariesPage>(*this));
        m_pages.push_back(std::make_unique<ui::VWizardGroupSortPage>(*this));
        m_pages.push_back(std::make_unique<ui::VWizardRecordFilterPage>(*this));
        m_pages.push_back(std::make_unique<ui::VWizardReportStylePage>(*this));
        m_pages.push_back(std::make_unique<ui::VWizardGridStylePage>(*this));
        m_pages.push_back(std::make_unique<ui::VWizardChartPage>(*this));
        m_pages.push_back(std::make_unique<ui::VWizardCrossTabChartPage>(*this));
        m_pages.push_back(std::make_unique<ui::VWizardCrossTabPage>(*this));
        for (const auto& page : m_pages)
            this->addPage(*page, true);
        return Status::ok;
    }
};

class ChoicePagesWizard final : public ChoicePagesOn<ui::VWizardSheet>
{
public:
    ChoicePagesWizard() : ChoicePagesOn(ui::idOf(ui::standardWizardCaption), nullptr, ui::SheetPictures{}, true) {}
};

inline HWND currentPage(HWND sheet)
{
    return PropSheet_GetCurrentPageHwnd(sheet);
}

inline int currentIndex(HWND sheet)
{
    return PropSheet_HwndToIndex(sheet, currentPage(sheet));
}

/// The centre of the tree's item (of the tree itself without one), in the page's client coordinates.
inline LPARAM placeInPage(HWND page, HWND tree, HTREEITEM item)
{
    RECT rect{};
    if (!item || !TreeView_GetItemRect(tree, item, &rect, TRUE))
        GetClientRect(tree, &rect);
    POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    MapWindowPoints(tree, page, &point, 1);
    return MAKELPARAM(point.x, point.y);
}

/// A drag of the tree's item released over the place: the tree's begin-drag notice, then the mouse's move and the
/// button's release, which the page sees while it holds the mouse.
inline void dragTo(HWND page, int treeId, HTREEITEM item, LPARAM place)
{
    SendMessageW(page, ui::code(ui::TreeMessage::beginDrag), static_cast<WPARAM>(treeId),
                 reinterpret_cast<LPARAM>(item));
    SendMessageW(page, WM_MOUSEMOVE, 0, place);
    SendMessageW(page, WM_LBUTTONUP, 0, place);
}

/// Where Next (or Back) of the page goes: the template that it names, 0 for the neighbouring page.
inline LRESULT destinationOf(HWND page, UINT button)
{
    NMHDR header{.hwndFrom = GetParent(page), .idFrom = 0, .code = button};
    SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    return GetWindowLongPtrW(page, DWLP_MSGRESULT);
}

struct ChoicePageTest : testing::Test
{
    explicit ChoicePageTest(int page) : startPage(page) { addSqliteTable(report.definition(), data, L"orders"); }
    ~ChoicePageTest() override { ui::releaseDataExplorerModel(); }

    RDFieldDefinition& column(const wchar_t* name) { return report.column(name); }

    /// Runs the wizard on its page with the steps given to `driver`.
    /// With `keepChoices` the choices of the run before are shown again; `fill` adds to new ones.
    INT_PTR run(WizardKind kind = WizardKind::standard, const std::function<void(WizardInfo&)>& fill = {})
    {
        if (!keepChoices || !choices) {
            choices = std::make_unique<WizardInfo>(kind);
            choices->document = report.document.get();
            for (RDFieldDefinition* field : chosen)
                choices->addField(*field);
            for (RDFieldDefinition* field : grouped)
                choices->groups.push_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(field)));
            if (fill)
                fill(*choices);
        }
        const auto shown = [&](auto& sheet) {
            EXPECT_OK(sheet.init(report.document.get(), static_cast<unsigned>(startPage), choices.get()));
            driver.startOnNextDialog();
            return sheet.doModal();
        };
        if (withHeaderPicture) {
            ChoicePagesOn<ui::VReportWizardSheet> sheet(nullptr, kind);
            return shown(sheet);
        }
        ChoicePagesWizard sheet;
        return shown(sheet);
    }

    Lines chosenNames() const
    {
        Lines names;
        for (const RDFieldDefinition* field : choices->getFields())
            names.push_back(field->getName());
        return names;
    }

    int startPage;
    SqliteFixture data{R"(
        CREATE TABLE orders(id INTEGER, amount NUMERIC, region TEXT);
        INSERT INTO orders VALUES (1, 12.5, 'North'), (2, 7.25, 'South');
        CREATE TABLE lines(id INTEGER, qty INTEGER);
        INSERT INTO lines VALUES (1, 3))"};
    ScriptedUser user;
    TestReport report;
    std::vector<RDFieldDefinition*> chosen;
    std::vector<RDFieldDefinition*> grouped;
    std::unique_ptr<WizardInfo> choices;
    bool keepChoices = false;
    /// The pages are shown on the report wizard's sheet, with its header picture.
    bool withHeaderPicture = false;
    DialogDriver driver;
};

} // namespace zentyr::test
