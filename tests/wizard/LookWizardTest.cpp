// The pictures of the report wizard's pages, of the mailing-label wizard's labels page and of the report gallery, for
// scripts/look-dialogs; skipped in an ordinary run.

#include "support/user/DialogRegistry.h"
#include "tests/ui/LookPictures.h"
#include "tests/wizard/ChoicePagesWizard.h"
#include "ui/gallery/GalleryFolder.h"
#include "ui/wizard/WizardFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace zentyr::ui {
namespace {

// With both folders installed, the tests open the wizard sheets and the gallery and hand each page
// to lookAt under the name of its picture. Without a look folder they skip before any dialog
// opens. The pictures are not compared with anything here; the checks cover the choices being
// filled in and, in the second test, how the dialogs end.
struct LookWizard : test::ChoicePageTest
{
    LookWizard() : ChoicePageTest(0)
    {
        installWizardFolder(true);
        installGalleryFolder(true);
    }
    ~LookWizard() override
    {
        installWizardFolder(false);
        installGalleryFolder(false);
    }
};

TEST_F(LookWizard, ThePagesOfTheStandardWizard)
{
    if (test::lookFolder().empty())
        GTEST_SKIP() << "Only for scripts/look-dialogs.";
    chosen = {&column(L"orders.amount"), &column(L"orders.region")};
    // The callback below takes the first group without asking whether there is one, so this list
    // must not be empty.
    grouped = {&column(L"orders.region")};
    withHeaderPicture = true;
    // A name's place in the array is also the page that the wizard starts on, so the names must
    // keep the order of the pages; two swapped names would swap their pictures.
    const wchar_t* names[] = {L"wizard-data",          L"wizard-links",           L"wizard-fields",
                              L"wizard-grouping",      L"wizard-summaries",       L"wizard-group-sorting",
                              L"wizard-record-filter", L"wizard-report-style",    L"wizard-grid-style",
                              L"wizard-chart",         L"wizard-cross-tab-chart", L"wizard-cross-tab"};
    for (int page = 0; page < static_cast<int>(std::size(names)); ++page) {
        SCOPED_TRACE(page);
        startPage = page;
        test::lookAt(driver, names[page]);
        // The wizard runs once for each picture, and the callback fills the choices anew each
        // time, so the summary and cross-tab pages have something to show.
        run(WizardKind::standard, [this](WizardInfo& info) {
            info.groups[0]->summaries.push_back(std::make_unique<SummaryWizardInfo>(&column(L"orders.amount")));
            VCrossTabDescription& crossTab = info.crossTab;
            EXPECT_OK(crossTab.appendGroupDescription(RDGroupOptions(&column(L"orders.region")), -1, L"", 0,
                                                      crossTab.rowGroups()));
            EXPECT_OK(crossTab.appendGroupDescription(RDGroupOptions(&column(L"orders.id")), -1, L"", 0,
                                                      crossTab.columnGroups()));
            EXPECT_OK(crossTab.addSummarizedField({.field = &column(L"orders.amount")}));
        });
    }
}

TEST_F(LookWizard, TheLabelsPageAndTheGallery)
{
    if (test::lookFolder().empty())
        GTEST_SKIP() << "Only for scripts/look-dialogs.";
    // Two presses of Next are enough to reach the labels page: with one table the links page is
    // passed over, so they leave the data page and the fields page.
    driver.then([](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_NEXT); });
    driver.then([](HWND sheet) { PropSheet_PressButton(sheet, PSBTN_NEXT); });
    test::lookAt(driver, L"wizard-labels");
    ReportWizardRequest labels(nullptr, 7, report.document.get());
    driver.startOnNextDialog();
    EXPECT_EQ(dialogRegistry().run(DialogId::reportWizard, labels), Status::userCancelled);

    // The gallery gets its own driver, as the first one's three steps belong to the labels wizard.
    test::DialogDriver gallery;
    test::lookAt(gallery, L"report-gallery");
    ReportGalleryRequest request(nullptr);
    gallery.startOnNextDialog();
    EXPECT_EQ(dialogRegistry().run(DialogId::reportGallery, request), Status::userCancelled);
}

} // namespace
} // namespace zentyr::ui
