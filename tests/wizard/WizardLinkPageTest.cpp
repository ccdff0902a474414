// The report wizard's link page, driven by control id through the wizard that the designer opens: the diagram covers
// the whole page, and Next past tables left unlinked warns that the links have more than one starting point.

#include "designer/wizard/WizardInfo.h"
#include "tests/wizard/DatabaseExpertFixture.h"
#include "ui/wizard/VDataLinkPage.h"
#include "ui/wizard/VLHostDialog.h"
#include "ui/wizard/WizardFolder.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using namespace test_wizard;

/// Two tables that no field links by name.
constexpr char ordersAndRegions[] = R"(
    CREATE TABLE orders(id INTEGER, amount NUMERIC);
    INSERT INTO orders VALUES (1, 12.5), (2, 7.25);
    CREATE TABLE regions(code TEXT, label TEXT);
    INSERT INTO regions VALUES ('N', 'North'))";

struct WizardLinkPage : DatabaseExpert
{
    WizardLinkPage() : DatabaseExpert(ordersAndRegions) { installWizardFolder(true); }
    ~WizardLinkPage() override { installWizardFolder(false); }

    Status runWizard()
    {
        ReportWizardRequest request(nullptr, static_cast<std::int32_t>(WizardKind::standard), report.document.get());
        driver.startOnNextDialog();
        return dialogRegistry().run(DialogId::reportWizard, request);
    }
};

RECT rectInPage(HWND page, HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST_F(WizardLinkPage, TheDiagramCoversThePageAndNextWarnsOfTablesLeftUnlinked)
{
    addTable(L"regions");
    driver.then([](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_NEXT); });
    RECT page{}, host{};
    driver.then([&](HWND sheet) {
        auto* links = dynamic_cast<VDataLinkPage*>(Window::fromHandle(currentPage(sheet)));
        ASSERT_TRUE(links && links->host());
        GetClientRect(links->handle(), &page);
        host = rectInPage(links->handle(), links->host()->handle());
        EXPECT_TRUE(user.messages.empty());
        PropSheet_PressButton(sheet, PSBTN_NEXT);
    });
    driver.then([](HWND sheet) {
        EXPECT_FALSE(dynamic_cast<VDataLinkPage*>(Window::fromHandle(currentPage(sheet))));
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_EQ(runWizard(), Status::userCancelled);
    EXPECT_EQ(driver.stepsRun(), 5u);
    EXPECT_EQ(host.top, page.top);
    EXPECT_EQ(host.bottom, page.bottom);
    EXPECT_EQ(host.right - host.left, page.right - page.left);
    EXPECT_TRUE(database().getLinks().empty());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].caption, L"Visual Linking");
    EXPECT_THAT(user.messages[0].text, testing::HasSubstr(L"multiple starting points"));
}

} // namespace
} // namespace zentyr::ui
