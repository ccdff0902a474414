// The New Formatting Formula dialog: the properties that each kind of target lists, judged against the table of what a
// target admits, and the dialog driven by control id, which leaves out a property that has its formula already.

#include "model/objects/text/RDTextObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "pages/fonts/FontManager.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/workshop/VNewFormattingFormulaDialog.h"
#include "ui/workshop/WorkshopIds.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace zentyr::ui {
namespace {

using P = FormatPropertyId;
using test::DialogDriver;

// Judges candidate lists by membership alone, so the order of entries and any extra ones make no
// test fail. The first two tests hand a target straight to formattingCandidates and look
// properties up in the vector that comes back. The last runs the modal dialog instead: its step is
// queued in the driver before doModal blocks, fills locals of the test while the dialog is open,
// and those are judged once it has closed.
bool lists(const std::vector<P>& candidates, P property)
{
    return std::ranges::find(candidates, property) != candidates.end();
}

struct NewFormattingFormula : testing::Test
{
    test::TestReport report;
    // Has to stay below report: members are initialized in the order of their declaration, and
    // this reference is taken from report.
    RDSection& details = report.detail();
};

TEST_F(NewFormattingFormula, EachTargetListsWhatItsKindAndItsFieldAdmit)
{
    RDTextObject& text = report.place(std::make_unique<RDTextObject>(&details), details);
    RDFieldObject& date = report.placeField(details, report.column(L"Orders.Date"));
    RDFieldObject& amount = report.placeField(details, report.column(L"Orders.Amount"));
    RDReportDocument* sub = report.document->addSubreportDocument();
    // Stops the test here, since the subreport's construction below dereferences the pointer.
    ASSERT_NE(sub, nullptr);
    RDSubreportObject& subreport =
        report.place(std::make_unique<RDSubreportObject>(
                         &details, getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field),
                         RGB(0, 0, 0), sub->getSubdocumentNumber()),
                     details);

    const std::vector<P> ofText = formattingCandidates({.object = &text});
    EXPECT_FALSE(lists(ofText, P::fontName));
    EXPECT_FALSE(lists(ofText, P::fontColor));
    EXPECT_FALSE(lists(ofText, P::tightHorizontal));
    EXPECT_TRUE(lists(ofText, P::hyperlinkText));
    EXPECT_FALSE(lists(ofText, P::suppressIfDuplicate)) << "a text shows no field";

    const std::vector<P> ofDate = formattingCandidates({.object = &date});
    EXPECT_TRUE(lists(ofDate, P::dateOrder));
    EXPECT_FALSE(lists(ofDate, P::hourType)) << "a date has no time of day";
    EXPECT_FALSE(lists(ofDate, P::nDecimalPlaces));
    EXPECT_TRUE(lists(ofDate, P::suppressIfDuplicate));
    EXPECT_TRUE(lists(ofDate, P::displayString));

    // The amount is an RDFieldObject just as the date is, so the opposite answers for
    // nDecimalPlaces and dateOrder must come from the field it shows, not from the kind of object.
    const std::vector<P> ofAmount = formattingCandidates({.object = &amount});
    EXPECT_TRUE(lists(ofAmount, P::nDecimalPlaces));
    EXPECT_TRUE(lists(ofAmount, P::currencySymbol));
    EXPECT_FALSE(lists(ofAmount, P::dateOrder));

    // The subreport was constructed with a font, yet fontName must not be listed for it.
    const std::vector<P> ofSubreport = formattingCandidates({.object = &subreport});
    EXPECT_TRUE(lists(ofSubreport, P::horAlignment));
    EXPECT_TRUE(lists(ofSubreport, P::onDemandSubreport));
    EXPECT_TRUE(lists(ofSubreport, P::subreportTabText));
    EXPECT_FALSE(lists(ofSubreport, P::fontName));
    EXPECT_FALSE(lists(ofSubreport, P::hyperlinkText));
}

TEST_F(NewFormattingFormula, TheOnlySectionsOfTheReportHeaderAndFooterCannotBreakThePageOutsideTheReport)
{
    // Each end of the report loses one break only: the header the one before it, the footer the
    // one after it. The detail section, lying between them, keeps both.
    const std::vector<P> header = formattingCandidates({.section = &report.section(AreaPairKind::report, true)});
    const std::vector<P> footer = formattingCandidates({.section = &report.section(AreaPairKind::report, false)});
    const std::vector<P> detail = formattingCandidates({.section = &details});
    EXPECT_FALSE(lists(header, P::newPageBefore));
    EXPECT_TRUE(lists(header, P::newPageAfter));
    EXPECT_TRUE(lists(footer, P::newPageBefore));
    EXPECT_FALSE(lists(footer, P::newPageAfter));
    EXPECT_TRUE(lists(detail, P::newPageBefore) && lists(detail, P::newPageAfter));
    EXPECT_TRUE(lists(detail, P::sectionBackColor)) << "a section's own properties";
    // The area is the one that holds the same detail section, so only the kind of target differs
    // from the lookup above.
    const std::vector<P> area = formattingCandidates({.area = details.getArea()});
    EXPECT_FALSE(lists(area, P::sectionBackColor)) << "not an area's";
}

TEST_F(NewFormattingFormula, TheDialogLeavesOutAPropertyWithAFormulaAndGivesTheOneChosen)
{
    ScriptedUser user;
    RDFieldObject& amount = report.placeField(details, report.column(L"Orders.Amount"));
    std::vector<std::wstring> shown;
    // Starts as true so that the check below fails if the step never runs.
    bool expertShown = true;
    DialogDriver driver;
    driver.then([&](HWND dialog) {
        shown = DialogDriver::lines(dialog, newFormattingFormulaList);
        expertShown = IsWindowVisible(GetDlgItem(dialog, newFormattingFormulaUseExpert)) != FALSE;
        // Starting at -1 searches the whole list, and the exact match passes over longer names
        // that begin alike. A missing name gives LB_ERR, which is -1 and would make LB_SETCURSEL
        // clear the selection.
        const auto decimals =
            SendDlgItemMessageW(dialog, newFormattingFormulaList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(getFormatPropertyDisplayName(P::nDecimalPlaces).c_str()));
        // LB_SETCURSEL sends the dialog no LBN_SELCHANGE, unlike a user's click in the list.
        SendDlgItemMessageW(dialog, newFormattingFormulaList, LB_SETCURSEL, static_cast<WPARAM>(decimals), 0);
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    // What to leave out is passed as display names, not ids. The amount was given no formula here,
    // so fontColor can be missing only because of this argument.
    VNewFormattingFormulaDialog ask(nullptr, {.object = &amount}, {getFormatPropertyDisplayName(P::fontColor)});
    ASSERT_EQ(ask.doModal(), IDOK);
    EXPECT_FALSE(expertShown);
    EXPECT_EQ(std::ranges::find(shown, getFormatPropertyDisplayName(P::fontColor)), shown.end());
    // Shows that the list was filled, so that the missing fontColor above is not merely the result
    // of an empty list.
    EXPECT_NE(std::ranges::find(shown, getFormatPropertyDisplayName(P::fontName)), shown.end());
    EXPECT_EQ(ask.property(), P::nDecimalPlaces);
    EXPECT_EQ(ask.resultKind(), getFormatPropertyTemplate(P::nDecimalPlaces));
}

} // namespace
} // namespace zentyr::ui
