// A host reads and changes a report's options, selection formulas, groups, summary information and print date.

#include "automation/fields/RDFieldDefinitionProxy.h"
#include "automation/report/CMReport.h"
#include "support/com/ProxyClasses.h"
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FLFormulaInterface.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "support/com/ComErrors.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/RDReportDefinition.h"
#include "pages/printers/UnPrinter.h"
#include "support/dates/Dates.h"
#include "support/propertysets/CSSummaryInfo.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UndoableHistory.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace zentyr::test {
namespace {

// The tests call the report as a host does, through IReport, and check the model and document
// behind it. host is a plain pointer that takes no reference, so it is good only as long as
// report, which is declared before it.
class ReportOptions : public testing::Test
{
protected:
    TestReport report;
    IReport* host = &CMReport::attachTo(*report.document);

    /// Invokes a member by name as a script would, and gives the result with the error's text, if any.
    HRESULT invoke(const wchar_t* name, WORD flags, std::vector<Variant> arguments, std::wstring* error = nullptr)
    {
        DISPID member = 0;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        EXPECT_EQ(host->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member), S_OK) << name;
        // DISPPARAMS wants the arguments last first: for SwapGroups(1, 3) the array holds 3 and
        // then 1. The plain VARIANT copies free nothing, so their strings must stay alive in
        // arguments until the call is over.
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        // Automation requires the value of a property put to be a named argument with this
        // identifier. A method call passes no named arguments.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS parameters{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &named : nullptr,
                              static_cast<UINT>(reversed.size()), flags == DISPATCH_PROPERTYPUT ? 1U : 0U};
        Variant result;
        EXCEPINFO exception{};
        UINT badArgument = 0;
        const HRESULT invoked =
            host->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, &result, &exception, &badArgument);
        // The text has to be copied before the strings are freed below. They belong to the caller
        // after Invoke, and SysFreeString accepts null, so no test is needed for those that were
        // not filled.
        if (error && exception.bstrDescription)
            *error = exception.bstrDescription;
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrHelpFile);
        // Invoke wraps a member's failure in DISP_E_EXCEPTION. Taking out the code inside lets a
        // test expect the same value here as from a direct call.
        return invoked == DISP_E_EXCEPTION ? exception.scode : invoked;
    }
};

using FlagGetter = HRESULT (STDMETHODCALLTYPE IReport::*)(VARIANT_BOOL*);
using FlagPutter = HRESULT (STDMETHODCALLTYPE IReport::*)(VARIANT_BOOL);

// Ties a property of the COM interface to the model field it should reach, as member pointers, so
// that one loop can test each row in the same way.
struct OptionRow
{
    const char* name;
    FlagGetter get;
    FlagPutter put;
    bool RDReportOptions::* option;
};

// The names of a property and its field need not agree: VerifyOnEveryPrint works on
// verifyOnFirstRefresh. EnablePerformQueriesAsynchronously and EnableAsyncQuery are two ways to
// the same field, so a change through one shows in the other.
const OptionRow optionRows[] = {
    {"UseIndexForSpeed", &IReport::get_UseIndexForSpeed, &IReport::put_UseIndexForSpeed,
     &RDReportOptions::useIndexForSpeed},
    {"ConvertNullFieldToDefault", &IReport::get_ConvertNullFieldToDefault, &IReport::put_ConvertNullFieldToDefault,
     &RDReportOptions::convertNullFieldToDefault},
    {"VerifyOnEveryPrint", &IReport::get_VerifyOnEveryPrint, &IReport::put_VerifyOnEveryPrint,
     &RDReportOptions::verifyOnFirstRefresh},
    {"MorePrintEngineErrorMessages", &IReport::get_MorePrintEngineErrorMessages,
     &IReport::put_MorePrintEngineErrorMessages, &RDReportOptions::morePrintEngineErrorMessages},
    {"EnablePerformQueriesAsynchronously", &IReport::get_EnablePerformQueriesAsynchronously,
     &IReport::put_EnablePerformQueriesAsynchronously, &RDReportOptions::performQueriesAsynchronously},
    {"EnableAsyncQuery", &IReport::get_EnableAsyncQuery, &IReport::put_EnableAsyncQuery,
     &RDReportOptions::performQueriesAsynchronously},
    {"EnableSelectDistinctRecords", &IReport::get_EnableSelectDistinctRecords,
     &IReport::put_EnableSelectDistinctRecords, &RDReportOptions::selectDistinctRecords},
};

TEST_F(ReportOptions, EachOptionIsReadAndChangedAndAChangeIsRecorded)
{
    for (const OptionRow& row : optionRows) {
        SCOPED_TRACE(row.name);
        const bool before = report->options().*row.option;
        // 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the check below passes only if
        // the getter wrote the value.
        VARIANT_BOOL value = 7;
        ASSERT_EQ((host->*row.get)(&value), S_OK);
        EXPECT_EQ(value, before ? VARIANT_TRUE : VARIANT_FALSE);
        EXPECT_EQ((host->*row.get)(nullptr), E_POINTER);

        // Each row needs a fresh history and an unmarked document, because the row before has left
        // a recorded change.
        startUndoableHistory(*report.document);
        EXPECT_EQ((host->*row.put)(before ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
        EXPECT_FALSE(report.document->isModified()) << "an equal value changes nothing";

        report.document->setBusy(true);
        // The value differs from the current one on purpose: an equal one could be answered
        // without any change, and the refusal would prove less.
        EXPECT_EQ((host->*row.put)(before ? VARIANT_FALSE : VARIANT_TRUE), E_ACCESSDENIED);
        report.document->setBusy(false);
        EXPECT_EQ(report->options().*row.option, before);

        // Any non-zero value is true, as a script's own booleans may be.
        EXPECT_EQ((host->*row.put)(before ? VARIANT_FALSE : 1), S_OK);
        EXPECT_EQ(report->options().*row.option, !before);
        EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
        ASSERT_EQ((host->*row.get)(&value), S_OK);
        EXPECT_EQ(value, before ? VARIANT_FALSE : VARIANT_TRUE);
        // Puts the option back, which matters for the two rows that share a field: the second one
        // finds it as the first one did.
        ASSERT_EQ((host->*row.put)(before ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
    }
}

TEST_F(ReportOptions, ObsoleteTranslationOptionsReadFalseAndSwitchingThemOnOnlyMarksTheReport)
{
    for (const auto& [get, put] : {std::pair{&IReport::get_TranslateDosStrings, &IReport::put_TranslateDosStrings},
                                   std::pair{&IReport::get_TranslateDosMemos, &IReport::put_TranslateDosMemos}}) {
        startUndoableHistory(*report.document);
        // These options read as false, so putting false is no change and leaves no mark.
        EXPECT_EQ((host->*put)(VARIANT_FALSE), S_OK);
        EXPECT_FALSE(report.document->isModified());
        // Putting true is recorded as a change although the value is not kept, so the getter below
        // still answers false.
        EXPECT_EQ((host->*put)(VARIANT_TRUE), S_OK);
        EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
        VARIANT_BOOL value = VARIANT_TRUE;
        ASSERT_EQ((host->*get)(&value), S_OK);
        EXPECT_EQ(value, VARIANT_FALSE);
    }
}

TEST_F(ReportOptions, SelectionFormulasAreReadInTheExpressionSyntax)
{
    report->setFormulaText(*report->getRecordSelection(), L"{Orders.Amount} > 10", FormulaSyntax::zentyrScript);
    // The syntax is switched after the formula was stored. The formula must still read back as it
    // was written, which shows that the report's current syntax does not apply to it.
    ASSERT_EQ(host->put_FormulaSyntax(static_cast<ZTFormulaSyntax>(1)), S_OK);
    EXPECT_TRUE(report.document->isModified());
    ZTFormulaSyntax syntax{};
    ASSERT_EQ(host->get_FormulaSyntax(&syntax), S_OK);
    EXPECT_EQ(syntax, 1);
    // Sets the last-read syntax to another value first, so that the 0 found below can only come
    // from reading the selection formula.
    report.document->setLastReadFormulaSyntax(FormulaSyntax::dedudOvovoz);

    Bstr text;
    ASSERT_EQ(host->get_RecordSelectionFormula(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"{Orders.Amount} > 10");
    ASSERT_EQ(host->get_LastGetFormulaSyntax(&syntax), S_OK);
    EXPECT_EQ(syntax, 0);
    // A selection that was never set is empty text and S_OK, not an error.
    ASSERT_EQ(host->get_GroupSelectionFormula(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"");
    EXPECT_EQ(host->get_RecordSelectionFormula(nullptr), E_POINTER);
}

TEST_F(ReportOptions, DeleteGroupCountsFromOneAndMarksTheReport)
{
    RDGroupAreaPair& customer = report.addGroup(report.column(L"Orders.Customer"));
    report.addGroup(report.column(L"Orders.Date"));
    // With two groups the valid numbers are 1 and 2, so these lie on both sides of the range.
    for (const short wrong : {short{0}, short{-1}, short{3}})
        EXPECT_EQ(host->DeleteGroup(wrong), E_INVALIDARG) << wrong;
    report.document->setBusy(true);
    EXPECT_EQ(host->DeleteGroup(1), E_ACCESSDENIED);
    report.document->setBusy(false);
    // Neither the wrong numbers nor the call while busy may have deleted a group.
    ASSERT_EQ(report->getGroupCount(), 2);

    startUndoableHistory(*report.document);
    ASSERT_EQ(host->DeleteGroup(2), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    ASSERT_EQ(report->getGroupCount(), 1);
    // The host counts groups from one and the model from zero: the host's group 2 was index 1, so
    // the customer group at index 0 must be left untouched.
    EXPECT_EQ(report->getGroupAreaPair(0), &customer);
}

TEST_F(ReportOptions, SwapGroupsExchangesTwoGroupsAndMarksTheReport)
{
    RDGroupAreaPair& customer = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& date = report.addGroup(report.column(L"Orders.Date"));
    std::wstring error;
    // The wrong number goes in second place through Invoke and in first place directly, so both
    // arguments are checked. Only the call through Invoke can also give the error's text.
    for (const short wrong : {short{0}, short{3}}) {
        EXPECT_EQ(invoke(L"SwapGroups", DISPATCH_METHOD, {Variant(short{1}), Variant(wrong)}, &error),
                  static_cast<HRESULT>(0x80047909))
            << wrong;
        EXPECT_THAT(error, testing::HasSubstr(L"Invalid group number."));
        EXPECT_EQ(host->SwapGroups(wrong, 1), static_cast<HRESULT>(0x80047909));
    }
    report.document->setBusy(true);
    EXPECT_EQ(host->SwapGroups(1, 2), E_ACCESSDENIED);
    report.document->setBusy(false);
    EXPECT_EQ(report->getGroupAreaPair(0), &customer);

    startUndoableHistory(*report.document);
    // The numbers are given with the higher one first, and the exchange is the same.
    ASSERT_EQ(invoke(L"SwapGroups", DISPATCH_METHOD, {Variant(short{2}), Variant(short{1})}), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    // The addresses are compared, so the two group objects themselves must have changed places and
    // not been built anew. References to them taken before the swap stay good.
    EXPECT_EQ(report->getGroupAreaPair(0), &date);
    EXPECT_EQ(report->getGroupAreaPair(1), &customer);
}

TEST_F(ReportOptions, SummaryTextsAreTheMainDocumentsAndSomeRefuseWhileBusy)
{
    ASSERT_EQ(host->put_ReportTitle(Bstr(L"Orders by customer").get()), S_OK);
    EXPECT_EQ(report.document->getSummaryInfo().getTitle(), L"Orders by customer");
    EXPECT_TRUE(report.document->isModified());
    Bstr text;
    ASSERT_EQ(host->get_ReportTitle(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"Orders by customer");
    ASSERT_EQ(host->put_ReportTitle(nullptr), S_OK) << "an empty BSTR is empty text";
    EXPECT_EQ(report.document->getSummaryInfo().getTitle(), L"");

    // Title, author and comments are refused while a job runs, but subject, keywords, template and
    // application name are accepted. There is no single rule for the summary texts, so each setter
    // has to be looked at by itself.
    report.document->setBusy(true);
    EXPECT_EQ(host->put_ReportTitle(Bstr(L"x").get()), E_ACCESSDENIED);
    EXPECT_EQ(host->put_ReportAuthor(Bstr(L"x").get()), E_ACCESSDENIED);
    EXPECT_EQ(host->put_ReportComments(Bstr(L"x").get()), E_ACCESSDENIED);
    EXPECT_EQ(host->put_ReportSubject(Bstr(L"Sales").get()), S_OK);
    EXPECT_EQ(host->put_KeywordsInReport(Bstr(L"orders; sales").get()), S_OK);
    EXPECT_EQ(host->put_ReportTemplate(Bstr(L"plain").get()), S_OK);
    EXPECT_EQ(host->put_ApplicationName(Bstr(L"Host").get()), S_OK);
    report.document->setBusy(false);

    // This is a reference, not a copy, so the author set further down shows through it too.
    const CSSummaryInfo& summary = report.document->getSummaryInfo();
    EXPECT_EQ(summary.getSubject(), L"Sales");
    EXPECT_EQ(summary.getKeywords(), L"orders; sales");
    EXPECT_EQ(summary.getTemplate(), L"plain");
    EXPECT_EQ(summary.getAppName(), L"Host");
    std::wstring error;
    EXPECT_EQ(invoke(L"ReportAuthor", DISPATCH_PROPERTYPUT, {Variant(L"Ann")}), S_OK);
    EXPECT_EQ(summary.getAuthor(), L"Ann");
    EXPECT_EQ(host->get_ReportComments(nullptr), E_POINTER);
}

TEST_F(ReportOptions, PrintDateIsAWholeDayAndSettingItSetsTheTimeOnce)
{
    DATE date = -1;
    ASSERT_EQ(host->get_PrintDate(&date), S_OK);
    // The document counts days on another scale than an automation DATE, and 2415018 is its number
    // for DATE 0, which is 30 December 1899. A DATE is therefore the day number less 2415018.
    EXPECT_EQ(date, static_cast<double>(getTodayDayNumber() - 2415018));

    report.document->setBusy(true);
    EXPECT_EQ(host->put_PrintDate(36526), E_ACCESSDENIED);
    report.document->setBusy(false);

    startUndoableHistory(*report.document);
    // 36526 is 1 January 2000, and the document's day number for it is 2415018 + 36526 = 2451544.
    // The .75 would be six in the evening, and it must not move the date on by rounding.
    ASSERT_EQ(host->put_PrintDate(36526.75), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    EXPECT_EQ(report.document->getPrintDate(), 2451544);
    EXPECT_TRUE(report.document->isPrintDateTimeSetByUser());
    const SecondOfDay time = report.document->getPrintTime();
    // No time was set before, so putting the date supplies one. The test asks only for a valid
    // second of the day, as the exact value is not fixed here.
    EXPECT_GE(time, 0);
    EXPECT_LT(time, 86400);
    ASSERT_EQ(host->get_PrintDate(&date), S_OK);
    EXPECT_EQ(date, 36526.0) << "no second day and no time of day";

    // One hour after midnight is set before the date is put again, so that a setter which always
    // replaced the time would be caught.
    report.document->setPrintTime(3600, true);
    ASSERT_EQ(host->put_PrintDate(0), S_OK);
    EXPECT_EQ(report.document->getPrintTime(), 3600) << "a time already set stays";
    EXPECT_EQ(report.document->getPrintDate(), 2415018);
    // NaN is not a day that could be converted, so it is refused and not turned into some day
    // number.
    EXPECT_EQ(host->put_PrintDate(std::nan("")), E_INVALIDARG);
    EXPECT_EQ(host->get_PrintDate(nullptr), E_POINTER);
}

TEST_F(ReportOptions, SavePreviewPictureRefusesEvenReadingWhileBusy)
{
    startUndoableHistory(*report.document);
    ASSERT_EQ(host->put_SavePreviewPicture(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    // Starts from the opposite of the expected value, so that the getter must have written it.
    VARIANT_BOOL value = VARIANT_FALSE;
    ASSERT_EQ(host->get_SavePreviewPicture(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
    report.document->setBusy(true);
    // Reading is refused as well as writing, so a host cannot query this option during a job.
    EXPECT_EQ(host->get_SavePreviewPicture(&value), E_ACCESSDENIED);
    EXPECT_EQ(host->put_SavePreviewPicture(VARIANT_FALSE), E_ACCESSDENIED);
    report.document->setBusy(false);
}

TEST_F(ReportOptions, MarginsKeepAReserveOfThePageAndTheMarkerTakesThePrintersMargin)
{
    DEVMODEW settings{};
    settings.dmSize = sizeof settings;
    // dmFields tells which members of the structure count. Only the paper size is given, and
    // letter makes the page 12240 by 15840 twips.
    settings.dmFields = DM_PAPERSIZE;
    settings.dmPaperSize = DMPAPER_LETTER;
    report->setPrinter(std::make_unique<UnPrinter>(&settings), DesignPrinter::discard);
    LONG margin = 0;
    ASSERT_EQ(host->get_LeftMargin(&margin), S_OK);
    // An inch is 1440 twips, so a quarter inch is 360.
    EXPECT_EQ(margin, 360) << "a printer without margins of its own gives a quarter inch";

    // 180 twips of the page must remain, so the largest left margin is 12240 - 180 = 12060, and
    // 12061 is one too many.
    EXPECT_EQ(host->put_LeftMargin(12061), E_INVALIDARG) << "a letter page is 12240 twips wide";
    EXPECT_EQ(host->put_LeftMargin(-1), E_INVALIDARG);
    report.document->setBusy(true);
    EXPECT_EQ(host->put_LeftMargin(100), E_ACCESSDENIED);
    report.document->setBusy(false);

    startUndoableHistory(*report.document);
    ASSERT_EQ(host->put_LeftMargin(12060), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    // The left margin already takes all 12060 twips that may be used across the page, so even 1
    // twip on the right is too much and only 0 is left.
    EXPECT_EQ(host->put_RightMargin(1), E_INVALIDARG) << "the right margin counts the left one";
    EXPECT_EQ(host->put_RightMargin(0), S_OK);
    // The refused values must have left no trace. Top and bottom still have the quarter inch that
    // the printer gives.
    EXPECT_EQ(report->getStoredMargins(), (PageMargins{12060, 0, 360, 360}));

    // The height works the same way: 15840 less the reserve of 180 and the top margin of 360 gives
    // 15300 as the largest bottom margin.
    EXPECT_EQ(host->put_BottomMargin(15840 - 180 - 360 + 1), E_INVALIDARG);
    EXPECT_EQ(host->put_BottomMargin(15840 - 180 - 360), S_OK);
    // The smallest LONG is a marker and not a margin, so it is accepted although -1 is refused.
    // Reading gives the printer's 360 and not the marker, so a caller never gets it back as a
    // size.
    EXPECT_EQ(host->put_LeftMargin(std::numeric_limits<LONG>::min()), S_OK);
    ASSERT_EQ(host->get_LeftMargin(&margin), S_OK);
    EXPECT_EQ(margin, 360);
    EXPECT_EQ(host->get_TopMargin(nullptr), E_POINTER);
}

TEST_F(ReportOptions, DateTimeConversionIsTestedBeforeAnythingAndCaseFollowsTheServer)
{
    for (const int wrong : {-1, 3})
        EXPECT_EQ(host->put_ConvertDateTimeType(static_cast<ZTConvertDateTimeType>(wrong)), E_INVALIDARG) << wrong;
    ZTConvertDateTimeType conversion{};
    ASSERT_EQ(host->get_ConvertDateTimeType(&conversion), S_OK);
    // Neither refused value may have been stored, and the getter gives the model's own number
    // without translating it.
    EXPECT_EQ(conversion, static_cast<int>(report->options().convertDateTimeType));

    ASSERT_EQ(host->put_CaseInsensitiveSQLData(VARIANT_TRUE), S_OK);
    // The property says the opposite of the field behind it: VARIANT_TRUE for insensitive stores
    // false in caseSensitiveSQLData. Comparison in the report follows at once.
    EXPECT_FALSE(report->options().caseSensitiveSQLData);
    EXPECT_TRUE(report->isCaseInsensitiveCompare());
    startUndoableHistory(*report.document);
    ASSERT_EQ(host->put_CaseInsensitiveSQLData(VARIANT_FALSE), S_OK);
    EXPECT_TRUE(report->options().caseSensitiveSQLData);
    EXPECT_FALSE(report->isCaseInsensitiveCompare());
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    VARIANT_BOOL value = VARIANT_TRUE;
    ASSERT_EQ(host->get_CaseInsensitiveSQLData(&value), S_OK);
    EXPECT_EQ(value, VARIANT_FALSE);

    // The mapping type is stored as given, and refused while a job runs.
    ASSERT_EQ(host->put_FieldMappingType(static_cast<ZTFieldMappingType>(2)), S_OK);
    ZTFieldMappingType mapping{};
    ASSERT_EQ(host->get_FieldMappingType(&mapping), S_OK);
    EXPECT_EQ(mapping, 2);
    report.document->setBusy(true);
    // Here too reading is refused while busy, not just writing.
    EXPECT_EQ(host->get_FieldMappingType(&mapping), E_ACCESSDENIED);
    report.document->setBusy(false);
}

TEST_F(ReportOptions, SelectionFormulasTakeTheExpressionSyntaxOnlyAndKeepATextThatDoesNotCompile)
{
    for (const wchar_t* name : {L"RecordSelectionFormula", L"GroupSelectionFormula"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        // The first letter of the property's name picks the formula that the same steps are
        // checked against.
        RDFormulaFieldDefinition& formula =
            name[0] == L'R' ? *report->getRecordSelection() : *report->getGroupSelection();
        // Switches to the syntax that selection formulas do not take. It is set in each round,
        // because the round before ends in the other one.
        ASSERT_EQ(host->put_FormulaSyntax(static_cast<ZTFormulaSyntax>(1)), S_OK);
        std::wstring error;
        // Goes through Invoke because the message is part of what is tested. The formula must
        // still be empty afterwards, so the syntax is checked before any text is stored.
        EXPECT_EQ(invoke(name, DISPATCH_PROPERTYPUT, {Variant(L"{Orders.Amount} > 10")}, &error),
                  static_cast<HRESULT>(0x80047CC5));
        EXPECT_EQ(error, L"Basic syntax is not supported in group or record selection formula.");
        EXPECT_EQ(formula.getText(), L"");
        // Back to the accepted syntax, without which each put that follows would fail for the
        // wrong reason.
        ASSERT_EQ(host->put_FormulaSyntax(static_cast<ZTFormulaSyntax>(0)), S_OK);

        report.document->setBusy(true);
        EXPECT_EQ(invoke(name, DISPATCH_PROPERTYPUT, {Variant(L"{Orders.Amount} > 10")}), E_ACCESSDENIED);
        report.document->setBusy(false);
        startUndoableHistory(*report.document);
        ASSERT_EQ(invoke(name, DISPATCH_PROPERTYPUT, {Variant(L"{Orders.Amount} > 10")}), S_OK);
        EXPECT_EQ(formula.getText(), L"{Orders.Amount} > 10");
        EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));

        // A formula that breaks off after the operator gives a failure and is stored all the same.
        // A caller must not take a failed put to mean that the old text is still there, as it is
        // after a refusal for the syntax.
        EXPECT_TRUE(FAILED(invoke(name, DISPATCH_PROPERTYPUT, {Variant(L"{Orders.Amount} >")})));
        EXPECT_EQ(formula.getText(), L"{Orders.Amount} >") << "the text is kept for the user to mend";
    }
}

TEST_F(ReportOptions, GroupingOnTheServerNeedsIndexesAndTheDriversConsent)
{
    // Set straight in the model and not through the host, as only the state is needed. With
    // indexes off, grouping on the server is not possible.
    report->options().useIndexForSpeed = false;
    VARIANT_BOOL can = VARIANT_TRUE;
    ASSERT_EQ(host->get_CanPerformGroupingOnServer(&can), S_OK);
    EXPECT_EQ(can, VARIANT_FALSE);
    startUndoableHistory(*report.document);
    // The put returns S_OK though it does nothing, so a host has to read the property back to
    // learn whether it took effect.
    ASSERT_EQ(host->put_PerformGroupingOnServer(VARIANT_TRUE), S_OK);
    EXPECT_FALSE(report->getPerformGroupingOnServer());
    EXPECT_FALSE(report.document->isModified()) << "what cannot be done changes nothing";
}

TEST_F(ReportOptions, AddGroupCountsFromZeroAndChecksDirectionFieldAndCondition)
{
    // The columns can give out an IDispatch only when a proxy class for field definitions is
    // installed. AddGroup takes its field in that form.
    constexpr ProxyClass proxies[] = {proxyClass<RDFieldDefinitionProxy>};
    installProxyClasses(proxies);
    ComPtr<IDispatch> customer;
    ASSERT_EQ(report.column(L"Orders.Customer").queryProxyInterface(__uuidof(IDispatch), customer.putVoid()), S_OK);
    ComPtr<IDispatch> date;
    ASSERT_EQ(report.column(L"Orders.Date").queryProxyInterface(__uuidof(IDispatch), date.putVoid()), S_OK);
    ComPtr<IDispatch> notes;
    ASSERT_EQ(report.column(L"Orders.Notes").queryProxyInterface(__uuidof(IDispatch), notes.putVoid()), S_OK);

    // Each of these calls breaks one rule: a sort direction that is not accepted, no field, a
    // field that cannot be grouped on, a daily condition on a field that does not take it, and
    // positions outside the range. The customer field is accepted below with ztGCAnyValue, so it
    // is the condition that is refused here.
    EXPECT_EQ(host->AddGroup(0, customer.get(), ztGCAnyValue, ztSpecifiedOrder), static_cast<HRESULT>(0x800478CD));
    EXPECT_EQ(host->AddGroup(0, nullptr, ztGCAnyValue, ztAscendingOrder), E_INVALIDARG);
    EXPECT_EQ(host->AddGroup(0, notes.get(), ztGCAnyValue, ztAscendingOrder), E_INVALIDARG);
    EXPECT_EQ(host->AddGroup(0, customer.get(), ztGCDaily, ztAscendingOrder), static_cast<HRESULT>(0x800478D9));
    // With no groups yet, 0 and -1 are the positions that can be used, and 1 and -2 lie just
    // beyond them.
    EXPECT_EQ(host->AddGroup(1, customer.get(), ztGCAnyValue, ztAscendingOrder), static_cast<HRESULT>(0x80047909));
    EXPECT_EQ(host->AddGroup(-2, customer.get(), ztGCAnyValue, ztAscendingOrder), static_cast<HRESULT>(0x80047909));
    EXPECT_EQ(report->getGroupCount(), 0);

    startUndoableHistory(*report.document);
    ASSERT_EQ(host->AddGroup(-1, customer.get(), ztGCAnyValue, ztDescendingOrder), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    // Inserting at 0 moves the customer group from index 0 to index 1. The monthly condition is
    // accepted because this field holds dates.
    ASSERT_EQ(host->AddGroup(0, date.get(), ztGCMonthly, ztAscendingOrder), S_OK);
    ASSERT_EQ(report->getGroupCount(), 2);
    const RDGroupOptions& outer = report->getGroupAreaPair(0)->getGroupOptions();
    // Positions count from zero here, while DeleteGroup and SwapGroups count from one: the group
    // added at 0 is group 1 to them.
    EXPECT_EQ(outer.getConditionField(), &report.column(L"Orders.Date")) << "position 0 is the outermost group";
    const RDGroupOptions& inner = report->getGroupAreaPair(1)->getGroupOptions();
    EXPECT_EQ(inner.getConditionField(), &report.column(L"Orders.Customer"));
    EXPECT_EQ(inner.getSortDirection(), SortDirection::descending);
    // Undoes the installation by hand, as no object here does so at the end of its scope, and
    // later tests must not find the class installed.
    installProxyClasses({});
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

// Adds nothing to the fixture. It only gives the tests on variables and the report's remaining
// settings a name of their own.
class ReportVariables : public ReportOptions
{};

TEST_F(ReportVariables, AVariableIsAddedOnceAndItsValueIsOnlyReachedWhilePagesAreFormatted)
{
    // The refused call must not have taken the name, because the valid call below uses Total as
    // well.
    EXPECT_EQ(host->AddReportVariable(static_cast<ZTReportVariableValueType>(7), Bstr(L"Total").get(), 0, Variant()),
              E_INVALIDARG);
    EXPECT_EQ(host->AddReportVariable(ztRVNumber, nullptr, 0, Variant()), E_POINTER);
    ASSERT_EQ(host->AddReportVariable(ztRVCurrency, Bstr(L"Total").get(), 0, Variant()), S_OK);
    // Names are compared without regard to case, and another value type does not make a name new:
    // TOTAL as a string clashes with Total as a currency.
    EXPECT_EQ(host->AddReportVariable(ztRVString, Bstr(L"TOTAL").get(), 0, Variant()), automationErrorCode(31425));
    // The variable is global and belongs to no formula, hence the null. It is found by a third
    // spelling, in lower case.
    const FLFormulaVariable* made =
        report->getFormulaInterface()->variables().findVariable(L"total", VariableScope::global, nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->valueType(), FormulaType::currency);

    // A formula of the report reaches it.
    RDFormulaFieldDefinition& formula = report.addFormula(L"Running", L"Global CurrencyVar Total := Total + 1");
    // The formula declares Total with the type that the host gave it, so the two declarations
    // agree and it compiles.
    EXPECT_TRUE(formula.isCompiled());

    Variant value;
    // Outside a job the values cannot be reached, though the variable exists and its name is
    // right.
    EXPECT_EQ(host->GetReportVariableValue(Bstr(L"Total").get(), value.put()), E_ACCESSDENIED);
    EXPECT_EQ(host->SetReportVariableValue(Bstr(L"Total").get(), Variant(1.0)), E_ACCESSDENIED);
    report.document->setBusy(true);
    EXPECT_EQ(host->GetReportVariableValue(Bstr(L"Total").get(), value.put()), E_ACCESSDENIED)
        << "a job runs, but no page is being formatted";
    // Adding a variable is refused while a job runs, so a host has to add them before it starts
    // one.
    EXPECT_EQ(host->AddReportVariable(ztRVNumber, Bstr(L"Other").get(), 0, Variant()), E_ACCESSDENIED);
    report.document->setBusy(false);
}

TEST_F(ReportVariables, TheHiddenObjectsDataIsTheMainReportsAndItsChangeIsRecorded)
{
    startUndoableHistory(*report.document);
    // The option is off to begin with, so this put changes nothing and must leave the history as
    // it is. It comes first because a real change would empty the history, and the check could
    // then prove nothing.
    ASSERT_EQ(host->put_EnableGeneratingDataForHiddenObject(VARIANT_FALSE), S_OK);
    EXPECT_TRUE(report.document->history().canUndo()) << "no change";
    ASSERT_EQ(host->put_EnableGeneratingDataForHiddenObject(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    EXPECT_TRUE(report.document->generatesHiddenObjectData());
    VARIANT_BOOL value = VARIANT_FALSE;
    ASSERT_EQ(host->get_EnableGeneratingDataForHiddenObject(&value), S_OK);
    EXPECT_EQ(value, VARIANT_TRUE);
}

TEST_F(ReportVariables, AFormatStyleIsCheckedAndASubreportIsFoundByItsExactName)
{
    // Starts from a style other than the expected one, so that the getter must have written it.
    ZTReportFormatStyle style = ztRFMartoonTealBoxStyle;
    ASSERT_EQ(host->get_ReportFormatStyle(&style), S_OK);
    EXPECT_EQ(style, ztRFStandardStyle);
    EXPECT_EQ(host->put_ReportFormatStyle(static_cast<ZTReportFormatStyle>(10)), E_INVALIDARG);
    // A style lays the report out as one step, which undo takes back.
    startUndoableHistory(*report.document);
    ASSERT_EQ(host->put_ReportFormatStyle(ztRFTableStyle), S_OK);
    ASSERT_EQ(host->get_ReportFormatStyle(&style), S_OK);
    EXPECT_EQ(style, ztRFTableStyle);
    EXPECT_TRUE(report.document->isModified());
    // The other setters here empty the history, but this one adds a step to it. Undo must also
    // bring back the style that the property reports, not just the layout.
    ASSERT_OK(report.document->history().undo());
    ASSERT_EQ(host->get_ReportFormatStyle(&style), S_OK);
    EXPECT_EQ(style, ztRFStandardStyle);

    ComPtr<IReport> found;
    // Asked for before the subreport exists, so that the success below is due to the document
    // added in between.
    EXPECT_EQ(host->OpenSubreport(Bstr(L"Sub").get(), found.put()), automationErrorCode(30464));
    RDReportDocument* subreport = report.document->addSubreportDocument();
    ASSERT_TRUE(subreport);
    subreport->setReportName(L"Sub");
    // The case of a subreport's name counts, unlike that of a report variable.
    EXPECT_EQ(host->OpenSubreport(Bstr(L"sub").get(), found.put()), automationErrorCode(30464));
    ASSERT_EQ(host->OpenSubreport(Bstr(L"Sub").get(), found.put()), S_OK);
    // The host gets the same automation object that attachTo gives for the subreport's document,
    // so both ways lead to one object with one state.
    EXPECT_EQ(found.get(), static_cast<IReport*>(&CMReport::attachTo(*subreport)));
}

} // namespace
} // namespace zentyr::test
