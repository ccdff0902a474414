/*
 * Implements the CMReport properties and methods that read and change report options, summary
 * texts, print date, margins, selection formulas and groups. Getters fetch one value from the
 * definition or document inside call and hand it over through returnValue. Simple option setters
 * describe their change as lambdas for runSetter, while the others run their own sequence: test
 * the report and the arguments, change the model, record the change in the history and, in many
 * cases, mark the document modified and update its views. Summary texts, print date and preview
 * picture belong to the main document, so a subreport shares them.
 */
#include "automation/AutomationMessages.h"
#include "support/com/EnumArgument.h"
#include "automation/arguments/GroupConditions.h"
#include "automation/proxies/PropertySetter.h"
#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "database/DBDatabaseDefinition.h"
#include "model/DatabaseVerification.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "support/com/CSProxy.h"
#include "pages/printers/PageMargins.h"
#include "pages/printers/Printer.h"
#include "records/manager/DataSourceManager.h"
#include "support/com/ComErrors.h"
#include "support/dates/Dates.h"
#include "support/propertysets/CSSummaryInfo.h"

#include <cmath>

// The report's options, its selection formulas and the order of its groups; its summary information and print date.

namespace zentyr {
namespace {

/// An automation date counts its days from the end of 1899.
constexpr DayNumber automationDateOrigin = 2415018;

// Used for options whose change makes saved records stale: putReportOption and putObsoleteOption
// pair it with an announce step that calls discardSavedRecords.
constexpr SetterRule thenDiscard{0,
                                 EditPermission::design,
                                 EditGate::none,
                                 HistoryEntry::afterChange,
                                 WhileFormatting::recorded,
                                 ModifiedMark::beforeViews};
// Used where the records stay and announce tells the views or adjusts the comparison. The last two
// members are left out and take their defaults.
constexpr SetterRule thenNotify{0, EditPermission::design, EditGate::none, HistoryEntry::afterChange};

// VARIANT_TRUE is -1, so casting a bool would give 1, which a client comparing with VARIANT_TRUE
// would take for something else. The setters test against VARIANT_FALSE instead, so they accept 1
// as well as -1.
constexpr VARIANT_BOOL asVariantBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

// Gathers what runSetter needs to know about this report. It is built anew for each call because
// the busy state can change between two calls.
SetterContext CMReport::reportSetterContext() const
{
    // definition() may be null here. The lambdas given to runSetter dereference it without a test
    // of their own, so they must not run for a report that has no definition.
    return {
        definition(), m_document.isBusy() ? EditState::locked : EditState::design, {}, &m_document, __uuidof(IReport)};
}

// Shared path of the Boolean getters: read is called only once the definition is known to exist,
// so the callers' lambdas can take it by reference and need no null test.
HRESULT CMReport::getReportFlag(VARIANT_BOOL* value, const std::function<bool(const RDReportDefinition&)>& read)
{
    return call(value, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        return returnValue(asVariantBool(read(*definition())), value);
    });
}

/// The change either makes the saved records stale or only tells the views, with this hint.
struct ReportFlagOption
{
    // A pointer to member lets one getter and one setter serve several options. The struct stands
    // outside the unnamed namespaces because members of CMReport take it as a parameter.
    bool RDReportOptions::* option;
    bool discardsRecords;
    // Read only when discardsRecords is false, which is why the entries that discard records leave
    // it empty.
    ViewHint hint;
};

namespace {

constexpr ReportFlagOption useIndexForSpeed{&RDReportOptions::useIndexForSpeed, true, {}};
constexpr ReportFlagOption convertNullFieldToDefault{&RDReportOptions::convertNullFieldToDefault, true, {}};
// The automation interface exposes this flag as VerifyOnEveryPrint.
constexpr ReportFlagOption verifyOnFirstRefresh{&RDReportOptions::verifyOnFirstRefresh, false, ViewHint::runOption};
constexpr ReportFlagOption performQueriesAsynchronously{&RDReportOptions::performQueriesAsynchronously, false,
                                                        ViewHint::tables};
constexpr ReportFlagOption selectDistinctRecords{&RDReportOptions::selectDistinctRecords, false, ViewHint::tables};

} // namespace

HRESULT CMReport::getReportOption(VARIANT_BOOL* value, const ReportFlagOption& flag)
{
    return getReportFlag(value, [&](const RDReportDefinition& report) { return report.options().*flag.option; });
}

// Turns one table entry into a setter: the entry picks the rule, the flag to compare and store,
// and the announcement. For example, useIndexForSpeed uses thenDiscard and drops the saved
// records, while selectDistinctRecords uses thenNotify and sends ViewHint::tables.
HRESULT CMReport::putReportOption(VARIANT_BOOL value, const ReportFlagOption& flag)
{
    // Normalised to a bool first, so that 1 and VARIANT_TRUE both compare equal to an option that
    // is already on.
    const bool on = value != VARIANT_FALSE;
    return call([&] {
        return runSetter(flag.discardsRecords ? thenDiscard : thenNotify, reportSetterContext(),
                         {
                             .isUnchanged = [&] { return definition()->options().*flag.option == on; },
                             .apply = [&]() -> AutomationResult {
                                 definition()->options().*flag.option = on;
                                 return S_OK;
                             },
                             .announce =
                                 [this, &flag] {
                                     // Must agree with the rule chosen above: both depend on the
                                     // same discardsRecords, so an entry cannot get the discarding
                                     // rule without the discarding itself.
                                     if (flag.discardsRecords)
                                         discardSavedRecords();
                                     else
                                         m_document.updateViews(flag.hint);
                                 },
                         });
    });
}

void CMReport::discardSavedRecords()
{
    m_document.savedData().manager().discardSavedRecords();
}

// Options

HRESULT CMReport::get_UseIndexForSpeed(VARIANT_BOOL* value)
{
    return getReportOption(value, useIndexForSpeed);
}

HRESULT CMReport::put_UseIndexForSpeed(VARIANT_BOOL value)
{
    return putReportOption(value, useIndexForSpeed);
}

HRESULT CMReport::get_ConvertNullFieldToDefault(VARIANT_BOOL* value)
{
    return getReportOption(value, convertNullFieldToDefault);
}

HRESULT CMReport::put_ConvertNullFieldToDefault(VARIANT_BOOL value)
{
    return putReportOption(value, convertNullFieldToDefault);
}

HRESULT CMReport::get_VerifyOnEveryPrint(VARIANT_BOOL* value)
{
    return getReportOption(value, verifyOnFirstRefresh);
}

HRESULT CMReport::put_VerifyOnEveryPrint(VARIANT_BOOL value)
{
    return putReportOption(value, verifyOnFirstRefresh);
}

HRESULT CMReport::get_MorePrintEngineErrorMessages(VARIANT_BOOL* value)
{
    return getReportFlag(
        value, [](const RDReportDefinition& report) { return report.options().morePrintEngineErrorMessages; });
}

HRESULT CMReport::put_MorePrintEngineErrorMessages(VARIANT_BOOL value)
{
    const bool on = value != VARIANT_FALSE;
    // The return type is spelled out because the returns differ in type: S_OK is an HRESULT,
    // runSetter's result is not declared as one here. A subreport's call succeeds without changing
    // anything, and a missing definition goes on to runSetter.
    return call([&]() -> AutomationResult {
        // The main report decides for its subreports.
        if (definition() && m_document.isSubdocument())
            return S_OK;
        return runSetter(thenNotify, reportSetterContext(),
                         {
                             .isUnchanged = [&] { return definition()->options().morePrintEngineErrorMessages == on; },
                             .apply = [&]() -> AutomationResult {
                                 definition()->setMorePrintEngineErrorMessages(on);
                                 return S_OK;
                             },
                             .announce = [this] { m_document.updateViews(ViewHint::runOption); },
                         });
    });
}

HRESULT CMReport::get_EnablePerformQueriesAsynchronously(VARIANT_BOOL* value)
{
    return getReportOption(value, performQueriesAsynchronously);
}

HRESULT CMReport::put_EnablePerformQueriesAsynchronously(VARIANT_BOOL value)
{
    return putReportOption(value, performQueriesAsynchronously);
}

// A second name for the same option: both pairs of members read and write
// performQueriesAsynchronously, so a change through one shows in the other.
HRESULT CMReport::get_EnableAsyncQuery(VARIANT_BOOL* value)
{
    return get_EnablePerformQueriesAsynchronously(value);
}

HRESULT CMReport::put_EnableAsyncQuery(VARIANT_BOOL value)
{
    return put_EnablePerformQueriesAsynchronously(value);
}

HRESULT CMReport::get_EnableSelectDistinctRecords(VARIANT_BOOL* value)
{
    return getReportOption(value, selectDistinctRecords);
}

HRESULT CMReport::put_EnableSelectDistinctRecords(VARIANT_BOOL value)
{
    return putReportOption(value, selectDistinctRecords);
}

// Reads as false whatever was put, but still fails with E_POINTER when the report has no
// definition, because it goes through getReportFlag.
HRESULT CMReport::get_TranslateDosStrings(VARIANT_BOOL* value)
{
    return getReportFlag(value, [](const RDReportDefinition&) { return false; });
}

HRESULT CMReport::put_TranslateDosStrings(VARIANT_BOOL value)
{
    return putObsoleteOption(value);
}

HRESULT CMReport::get_TranslateDosMemos(VARIANT_BOOL* value)
{
    return getReportFlag(value, [](const RDReportDefinition&) { return false; });
}

HRESULT CMReport::put_TranslateDosMemos(VARIANT_BOOL value)
{
    return putObsoleteOption(value);
}

HRESULT CMReport::putObsoleteOption(VARIANT_BOOL value)
{
    // Nothing reads the option any more; switching it on still counts as a change of the data.
    return call([&] {
        // There is no apply step, since no value is stored. Since the option reads as off,
        // VARIANT_FALSE counts as unchanged, whereas every other value counts as a change, even
        // when it is put twice in a row.
        return runSetter(thenDiscard, reportSetterContext(),
                         {
                             .isUnchanged = [&] { return value == VARIANT_FALSE; },
                             .announce = [this] { discardSavedRecords(); },
                         });
    });
}

// Formulas

HRESULT CMReport::get_FormulaSyntax(ZTFormulaSyntax* value)
{
    // The syntax is kept by the document and not by the definition, so no test for a definition is
    // needed.
    return call(value,
                [&] { return returnValue(static_cast<std::int32_t>(m_document.getAutomationFormulaSyntax()), value); });
}

// The syntax set here decides whether putSelectionFormula accepts a new text: it takes one only
// while the syntax is zentyrScript. Putting the syntax that is already set is not filtered out; it
// also records a history entry and marks the document modified.
HRESULT CMReport::put_FormulaSyntax(ZTFormulaSyntax given)
{
    const std::int32_t syntax = enumArgument(given);
    return call([&]() -> AutomationResult {
        m_document.setAutomationFormulaSyntax(static_cast<FormulaSyntax>(syntax));
        RETURN_IF_FAILED(recordChangeInHistory(m_document, __uuidof(IReport)));
        m_document.updateViews(ViewHint::reportChanged);
        m_document.setModified(true);
        return S_OK;
    });
}

// Reports what the last formula getter left behind; in this code getSelectionFormula sets it.
HRESULT CMReport::get_LastGetFormulaSyntax(ZTFormulaSyntax* value)
{
    return call(value,
                [&] { return returnValue(static_cast<std::int32_t>(m_document.getLastReadFormulaSyntax()), value); });
}

// Serves both selection formulas; the member pointer picks the record or the group selection.
HRESULT CMReport::getSelectionFormula(BSTR* value, RDFormulaFieldDefinition* (RDReportDefinition::*formula)() const)
{
    return call(value, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        const RDFormulaFieldDefinition* selection = (definition()->*formula)();
        // A read has this side effect on purpose of get_LastGetFormulaSyntax, which a client can
        // call next to learn the syntax of the text it got. It happens even when there is no
        // selection formula and the text is empty.
        m_document.setLastReadFormulaSyntax(FormulaSyntax::zentyrScript);
        return returnValue(selection ? std::wstring_view(selection->getText()) : std::wstring_view(), value);
    });
}

HRESULT CMReport::get_RecordSelectionFormula(BSTR* value)
{
    return getSelectionFormula(value, &RDReportDefinition::getRecordSelection);
}

HRESULT CMReport::get_GroupSelectionFormula(BSTR* value)
{
    return getSelectionFormula(value, &RDReportDefinition::getGroupSelection);
}

// Groups

HRESULT CMReport::DeleteGroup(short groupNumber)
{
    // Groups are numbered from 1 here, unlike in AddGroup. With three groups, DeleteGroup(2)
    // removes the pair at index 1 and discards the data sources from level 2 on; 0 and 4 give
    // E_INVALIDARG.
    return call([&]() -> AutomationResult {
        RDReportDefinition* report = nullptr;
        RETURN_IF_FAILED(editableDefinition(report));
        // Has to come before the lookup, whose result is dereferenced without a further test.
        if (groupNumber < 1 || groupNumber > report->getGroupCount())
            return E_INVALIDARG;
        report->deleteGroupAreaPair(*report->getGroupAreaPair(static_cast<std::size_t>(groupNumber - 1)));
        m_document.savedData().manager().discardDataSourcesFromLevel(static_cast<std::uint16_t>(groupNumber));
        RETURN_IF_FAILED(recordChangeInHistory(m_document, __uuidof(IReport)));
        // The report lost a group: it has to be saved again.
        m_document.setModified(true);
        return S_OK;
    });
}

// Exchanges two groups, numbered from 1. With the groups A, B, C, SwapGroups(1, 3) gives C, B, A
// and discards data sources from level 1. Equal numbers are not a special case: the order stays as
// it is, but the saved data is still discarded.
HRESULT CMReport::SwapGroups(short source, short target)
{
    return call([&]() -> AutomationResult {
        RDReportDefinition* report = definition();
        if (!report)
            return E_POINTER;
        // A running report reads its groups in their order.
        if (m_document.isBusy())
            return E_ACCESSDENIED;
        const std::uint16_t count = report->getGroupCount();
        if (source < 1 || source > count || target < 1 || target > count)
            return AutomationText::invalidGroupNumber;
        // Comes after all argument tests, so a call with a wrong number or on a busy report costs
        // no saved data.
        m_document.discardSavedData(Subreports::exclude);
        // The swap is made in a local vector; the report sees the new order only through
        // setGroupOrder, which can refuse it.
        std::vector<RDGroupAreaPair*> order = report->getGroupAreaPairs();
        std::swap(order[static_cast<std::size_t>(source - 1)], order[static_cast<std::size_t>(target - 1)]);
        RETURN_IF_ERROR(report->setGroupOrder(order));
        // The outer of the two groups sets the level, since everything nested inside it is
        // affected as well: swapping 3 and 2 discards from level 2.
        m_document.savedData().manager().discardDataSourcesFromLevel(
            static_cast<std::uint16_t>(std::min(source, target)));
        RETURN_IF_FAILED(recordChangeInHistory(m_document, __uuidof(IReport)));
        m_document.setModified(true);
        return S_OK;
    });
}

// Summary information and print date

HRESULT CMReport::getSummaryText(BSTR* value, std::wstring (CSSummaryInfo::*read)() const)
{
    // The definition tested is this report's own, although the text comes from the main document.
    return call(value, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        // The reader returns a temporary string, and the view onto it stays valid only until the
        // end of this statement. Storing the view in a variable first would leave it dangling.
        return returnValue(std::wstring_view((m_document.getMainDocument().getSummaryInfo().*read)()), value);
    });
}

// Common path of the summary setters. testsBusy tells whether a busy document refuses the change
// with E_ACCESSDENIED: title, author and comments ask for that test; subject, template, keywords
// and application name do not.
HRESULT CMReport::putSummaryText(BSTR text, bool (CSSummaryInfo::*write)(std::wstring_view), bool testsBusy)
{
    return call([&]() -> AutomationResult {
        if (!definition())
            return E_POINTER;
        if (testsBusy && m_document.isBusy())
            return E_ACCESSDENIED;
        // A null BSTR is a valid empty string. SysStringLen gives the stored length, so characters
        // after an embedded null are kept.
        const std::wstring_view value = text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
        // A writer that returns false ends the call here, before any history entry, view update or
        // modified mark.
        if (!(m_document.getMainDocument().getSummaryInfo().*write)(value))
            return E_OUTOFMEMORY;
        RETURN_IF_FAILED(recordChangeInHistory(m_document, __uuidof(IReport)));
        m_document.updateViews(ViewHint::reportChanged);
        m_document.setModified(true);
        return S_OK;
    });
}

HRESULT CMReport::get_ReportTitle(BSTR* value)
{
    return getSummaryText(value, &CSSummaryInfo::getTitle);
}

HRESULT CMReport::put_ReportTitle(BSTR value)
{
    return putSummaryText(value, &CSSummaryInfo::setTitle, true);
}

HRESULT CMReport::get_ReportSubject(BSTR* value)
{
    return getSummaryText(value, &CSSummaryInfo::getSubject);
}

HRESULT CMReport::put_ReportSubject(BSTR value)
{
    return putSummaryText(value, &CSSummaryInfo::setSubject, false);
}

HRESULT CMReport::get_ReportAuthor(BSTR* value)
{
    return getSummaryText(value, &CSSummaryInfo::getAuthor);
}

HRESULT CMReport::put_ReportAuthor(BSTR value)
{
    return putSummaryText(value, &CSSummaryInfo::setAuthor, true);
}

HRESULT CMReport::get_ReportComments(BSTR* value)
{
    return getSummaryText(value, &CSSummaryInfo::getComments);
}

HRESULT CMReport::put_ReportComments(BSTR value)
{
    return putSummaryText(value, &CSSummaryInfo::setComments, true);
}

HRESULT CMReport::get_ReportTemplate(BSTR* value)
{
    return getSummaryText(value, &CSSummaryInfo::getTemplate);
}

HRESULT CMReport::put_ReportTemplate(BSTR value)
{
    return putSummaryText(value, &CSSummaryInfo::setTemplate, false);
}

HRESULT CMReport::get_KeywordsInReport(BSTR* value)
{
    return getSummaryText(value, &CSSummaryInfo::getKeywords);
}

HRESULT CMReport::put_KeywordsInReport(BSTR value)
{
    return putSummaryText(value, &CSSummaryInfo::setKeywords, false);
}

HRESULT CMReport::get_ApplicationName(BSTR* value)
{
    return getSummaryText(value, &CSSummaryInfo::getAppName);
}

HRESULT CMReport::put_ApplicationName(BSTR value)
{
    return putSummaryText(value, &CSSummaryInfo::setAppName, false);
}

// Returns the print date as whole days from the automation origin: day number 2415020 gives
// 2415020 - 2415018 = 2. Without a usable date it returns today's, and does not store it.
HRESULT CMReport::get_PrintDate(DATE* value)
{
    return call(value, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        DayNumber day = m_document.getPrintDate();
        if (day == invalidDay || day < 0)
            day = getTodayDayNumber();
        const CalendarDate date = dayNumberToDate(day);
        // A year from 0 to 99 is taken as one of the 1900s, so year 26 is returned as 1926. Only
        // the result changes; the document keeps its date.
        if (date.year >= 0 && date.year <= 99)
            day = dateToDayNumber(date.year + 1900, date.month, date.day);
        // The whole day only: the print time is a member of its own.
        return returnValue(static_cast<DATE>(day - automationDateOrigin), value);
    });
}

// Stores the day part of value as the main document's print date. For 2.75 the floor is 2, which
// becomes day number 2 + 2415018 = 2415020; the fraction is dropped and does not set the print
// time.
HRESULT CMReport::put_PrintDate(DATE value)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkEditable());
        const double whole = std::floor(value);
        // Written as a negated range so that NaN, for which both comparisons are false, is
        // rejected too. It must precede the cast, because converting a double that does not fit
        // the integer type is undefined. The smallest day number that passes is 1.
        if (!(whole > -automationDateOrigin && whole < 3e6))
            return E_INVALIDARG;
        RDReportDocument& main = m_document.getMainDocument();
        main.setPrintDate(static_cast<DayNumber>(whole) + automationDateOrigin, true);
        // A date needs a time beside it, so a missing one is filled with the current time; a time
        // that is already set stays.
        if (main.getPrintTime() == invalidTime)
            main.setPrintTime(getNowSecondOfDay(), true);
        RETURN_IF_FAILED(recordChangeInHistory(m_document, __uuidof(IReport)));
        m_document.updateViews(ViewHint::sections);
        m_document.setModified(true);
        return S_OK;
    });
}

HRESULT CMReport::get_SavePreviewPicture(VARIANT_BOOL* value)
{
    return call(value, [&]() -> HRESULT {
        // Reading needs an editable report too, so this getter can fail where those that only ask
        // for a definition succeed.
        RETURN_IF_FAILED(checkEditable());
        return returnValue(asVariantBool(m_document.getMainDocument().getSavePreviewPicture()), value);
    });
}

HRESULT CMReport::put_SavePreviewPicture(VARIANT_BOOL value)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkEditable());
        m_document.getMainDocument().setSavePreviewPicture(value != VARIANT_FALSE);
        RETURN_IF_FAILED(recordChangeInHistory(m_document, __uuidof(IReport)));
        m_document.updateViews(ViewHint::reportChanged);
        m_document.setModified(true);
        return S_OK;
    });
}

HRESULT CMReport::get_ConvertDateTimeType(ZTConvertDateTimeType* value)
{
    return call(value, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        return returnValue(static_cast<std::int32_t>(definition()->options().convertDateTimeType), value);
    });
}

HRESULT CMReport::put_ConvertDateTimeType(ZTConvertDateTimeType given)
{
    const std::int32_t conversion = enumArgument(given);
    return call([&]() -> AutomationResult {
        // Tested before the cast to DateTimeConversion, so only 0, 1 and 2 reach the options.
        if (conversion < 0 || conversion > 2)
            return E_INVALIDARG;
        RDReportDefinition* report = nullptr;
        RETURN_IF_FAILED(editableDefinition(report));
        // Leaving early for an unchanged value spares the database verification below, which may
        // have to log on.
        if (report->options().convertDateTimeType == static_cast<DateTimeConversion>(conversion))
            return S_OK;
        // Stored before the verification so that it works with the new conversion. If verification
        // fails, the option and its history entry remain, and the call returns before the modified
        // mark and the view update.
        report->options().convertDateTimeType = static_cast<DateTimeConversion>(conversion);
        RETURN_IF_FAILED(recordChangeInHistory(m_document, __uuidof(IReport)));
        // The columns' types follow the conversion; a verification that fails is the host's error.
        RETURN_IF_ERROR(report->verifyDatabase(VerifyOptions{.quiet = true, .mayLogOn = true}));
        m_document.setModified(true);
        m_document.updateViews(ViewHint::tables);
        return S_OK;
    });
}

// The definition keeps the opposite flag, so getter and setter both negate: putting VARIANT_TRUE
// stores caseSensitiveSQLData as false, which reads back as VARIANT_TRUE.
HRESULT CMReport::get_CaseInsensitiveSQLData(VARIANT_BOOL* value)
{
    return getReportFlag(value,
                         [](const RDReportDefinition& report) { return !report.options().caseSensitiveSQLData; });
}

HRESULT CMReport::put_CaseInsensitiveSQLData(VARIANT_BOOL value)
{
    const bool ignoresCase = value != VARIANT_FALSE;
    return call([&] {
        return runSetter(
            thenNotify, reportSetterContext(),
            {
                .isUnchanged = [&] { return definition()->options().caseSensitiveSQLData == !ignoresCase; },
                .apply = [&]() -> AutomationResult {
                    definition()->options().caseSensitiveSQLData = !ignoresCase;
                    return S_OK;
                },
                // The report compares its own strings as the server does.
                .announce = [&] { definition()->setCaseInsensitiveCompare(ignoresCase); },
            });
    });
}

HRESULT CMReport::get_FieldMappingType(ZTFieldMappingType* value)
{
    return call(value, [&]() -> HRESULT {
        // The mapping type lives in the database definition, so a report without one gives
        // E_POINTER just as one without a definition does. Reading is refused while the document
        // is busy, as writing is.
        if (!definition() || !definition()->getDatabaseDefinition())
            return E_POINTER;
        if (m_document.isBusy())
            return E_ACCESSDENIED;
        return returnValue(static_cast<std::int32_t>(definition()->getDatabaseDefinition()->getFieldMappingType()),
                           value);
    });
}

HRESULT CMReport::put_FieldMappingType(ZTFieldMappingType given)
{
    const std::int32_t type = enumArgument(given);
    return call([&]() -> AutomationResult {
        if (!definition() || !definition()->getDatabaseDefinition())
            return E_POINTER;
        if (m_document.isBusy())
            return E_ACCESSDENIED;
        definition()->getDatabaseDefinition()->setFieldMappingType(static_cast<FieldMappingType>(type));
        RETURN_IF_FAILED(recordChangeInHistory(m_document, __uuidof(IReport)));
        m_document.updateViews(ViewHint::reportChanged);
        m_document.setModified(true);
        return S_OK;
    });
}

// Margins

HRESULT CMReport::getMargin(LONG* value, Twips PageMargins::* side)
{
    return call(value, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        PageMargins margins;
        definition()->getPageMargins(margins);
        return returnValue(static_cast<std::int32_t>(margins.*side), value);
    });
}

// Sets one margin in twips after checking that it fits the paper. On a page 12240 wide with a left
// margin of 1440, the left margin may be up to 12240 - 180 = 12060 and the right one up to 12060 -
// 1440 = 10620.
HRESULT CMReport::putMargin(LONG value, Twips PageMargins::* side)
{
    return call([&]() -> AutomationResult {
        RDReportDefinition* report = nullptr;
        RETURN_IF_FAILED(editableDefinition(report));
        // unsetTwips is let through because it is a request, handled below, and not a length.
        if (value < 0 && value != unsetTwips)
            return E_INVALIDARG;
        // All four margins are read so that the far side can be checked against the near one, and
        // so that the other three are written back unchanged.
        PageMargins margins;
        report->getPageMargins(margins);
        // Asks for the printer's own margin on this side. Replacing the value before the limit is
        // worked out means that the printer's margin has to fit the page as well.
        if (value == unsetTwips) {
            PageMargins printer;
            report->getPrinterMargins(printer);
            value = printer.*side;
        }
        Printer* printer = report->getPrinter();
        const TwipsSize page = printer ? printer->getPaperSize() : TwipsSize{};
        // Left and right are measured along the page's width, top and bottom along its height.
        const bool across = side == &PageMargins::left || side == &PageMargins::right;
        const std::int64_t length = across ? page.width : page.height;
        // Keeps 180 twips of the page free, or the whole length if the page is shorter. A length
        // of 100 reserves 100, which makes the near side's limit 0 instead of negative.
        const std::int64_t reserve = std::min<std::int64_t>(180, length);
        // The near side is held against the page alone, the far side against the page and the near side.
        std::int64_t limit = length - reserve;
        if (side == &PageMargins::right)
            limit -= margins.left;
        else if (side == &PageMargins::bottom)
            limit -= margins.top;
        if (value > limit)
            return E_INVALIDARG;
        // Placed after the last test, so a rejected value leaves no history entry. In this method
        // the entry is recorded before the margins change.
        RETURN_IF_FAILED(recordChangeInHistory(m_document, __uuidof(IReport)));
        margins.*side = value;
        report->setPageMargins(margins);
        return S_OK;
    });
}

HRESULT CMReport::get_LeftMargin(LONG* value)
{
    return getMargin(value, &PageMargins::left);
}

HRESULT CMReport::put_LeftMargin(LONG value)
{
    return putMargin(value, &PageMargins::left);
}

HRESULT CMReport::get_RightMargin(LONG* value)
{
    return getMargin(value, &PageMargins::right);
}

HRESULT CMReport::put_RightMargin(LONG value)
{
    return putMargin(value, &PageMargins::right);
}

HRESULT CMReport::get_TopMargin(LONG* value)
{
    return getMargin(value, &PageMargins::top);
}

HRESULT CMReport::put_TopMargin(LONG value)
{
    return putMargin(value, &PageMargins::top);
}

HRESULT CMReport::get_BottomMargin(LONG* value)
{
    return getMargin(value, &PageMargins::bottom);
}

HRESULT CMReport::put_BottomMargin(LONG value)
{
    return putMargin(value, &PageMargins::bottom);
}

// Replaces a selection formula. Both kinds share the checks, the text change and the compilation;
// isRecordSelection chooses what becomes stale: the data sets for the record selection, the
// formatted pages for the group selection. It must match the formula that the member pointer
// names.
HRESULT CMReport::putSelectionFormula(BSTR text, RDFormulaFieldDefinition* (RDReportDefinition::*formula)() const,
                                      bool isRecordSelection)
{
    return call([&]() -> AutomationResult {
        RDReportDefinition* report = nullptr;
        RETURN_IF_FAILED(editableDefinition(report));
        RDFormulaFieldDefinition* selection = (report->*formula)();
        if (!selection)
            return E_POINTER;
        const std::wstring_view given = text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
        // The same text succeeds at once: nothing is refreshed or compiled, and the automation
        // syntax is not looked at.
        if (selection->getText() == given)
            return S_OK;
        if (!isRecordSelection) {
            // The pages formatted so far chose their groups with the old formula.
            m_document.refreshViewFormatEntries(false, Subreports::exclude);
            // A date and time set by the user are kept; otherwise the refreshed pages carry the
            // present moment. The false passed here differs from the true that put_PrintDate
            // passes.
            if (!m_document.isPrintDateTimeSetByUser()) {
                m_document.getMainDocument().setPrintDate(getTodayDayNumber(), false);
                m_document.getMainDocument().setPrintTime(getNowSecondOfDay(), false);
            }
        }
        // Only zentyrScript is accepted, so after FormulaSyntax has been put to another value a
        // new selection text is refused until it is put back.
        if (m_document.getAutomationFormulaSyntax() != FormulaSyntax::zentyrScript)
            return AutomationText::selectionSyntaxUnsupported;
        report->setFormulaText(*selection, std::wstring(given), FormulaSyntax::zentyrScript);
        // The records were chosen with the old text, so the data sets are marked once the new text
        // is in place, and before a compile error can end the call.
        if (isRecordSelection)
            m_document.savedData().manager().markDataSetsChanged();
        // A formula that does not compile keeps its text, as in the designer.
        RETURN_IF_ERROR(selection->compile());
        // Reached only when the formula compiled; a compile error returns earlier, without a
        // history entry.
        return recordChangeInHistory(m_document, __uuidof(IReport));
    });
}

HRESULT CMReport::put_RecordSelectionFormula(BSTR text)
{
    return putSelectionFormula(text, &RDReportDefinition::getRecordSelection, true);
}

HRESULT CMReport::put_GroupSelectionFormula(BSTR text)
{
    return putSelectionFormula(text, &RDReportDefinition::getGroupSelection, false);
}

HRESULT CMReport::get_PerformGroupingOnServer(VARIANT_BOOL* value)
{
    return getReportFlag(value, [](const RDReportDefinition& report) { return report.getPerformGroupingOnServer(); });
}

HRESULT CMReport::get_CanPerformGroupingOnServer(VARIANT_BOOL* value)
{
    return getReportFlag(value, [](const RDReportDefinition& report) { return canGroupOnServer(report); });
}

// Grouping on the server needs all three: the index option on, a database definition, and a
// database that reports the capability. Turning UseIndexForSpeed off therefore makes this false
// too.
bool CMReport::canGroupOnServer(const RDReportDefinition& report)
{
    const DBDatabaseDefinition* database = report.getDatabaseDefinition();
    return report.options().useIndexForSpeed && database && database->getCapability(Capability::pushDownGrouping);
}

HRESULT CMReport::put_PerformGroupingOnServer(VARIANT_BOOL value)
{
    const bool on = value != VARIANT_FALSE;
    return call([&]() -> AutomationResult {
        RDReportDefinition* report = nullptr;
        RETURN_IF_FAILED(editableDefinition(report));
        // A report that cannot group on the server is no error: the call succeeds and changes
        // nothing, whichever value was given. A client can ask get_CanPerformGroupingOnServer
        // beforehand or read the option back.
        if (report->getPerformGroupingOnServer() == on || !canGroupOnServer(*report))
            return S_OK;
        report->setPerformGroupingOnServer(on);
        return recordChangeInHistory(m_document, __uuidof(IReport));
    });
}

// Adds a group on a field of this report. The new pair is inserted first and then moved to its
// place through setGroupOrder; only then does it get its field, condition and direction. All
// arguments are tested before the insertion, so a refused argument leaves the groups as they were.
HRESULT CMReport::AddGroup(short groupNumber, IDispatch* conditionField, ZTGroupCondition givenCondition,
                           ZTSortDirection givenDirection)
{
    const std::int32_t condition = enumArgument(givenCondition);
    const std::int32_t direction = enumArgument(givenDirection);
    return call([&]() -> AutomationResult {
        RDReportDefinition* report = nullptr;
        RETURN_IF_FAILED(editableDefinition(report));
        if (direction != ztAscendingOrder && direction != ztDescendingOrder && direction != ztOriginalOrder)
            return AutomationText::invalidSortDirection;
        // A field of another report is none of this one's: the group would take that report's values.
        RDFieldDefinition* field = getProxiedObject<RDFieldDefinition>(conditionField);
        // The null test comes first because the others use the field; an object that is no field
        // proxy thus ends in E_INVALIDARG.
        if (!field || !field->isSortableField() || isUngroupableType(field) || field->getReportDefinition() != report)
            return E_INVALIDARG;
        // The conditions allowed depend on the field, so one that suits one field can be refused
        // for another.
        const std::span<const ZTGroupCondition> known = conditionsOf(field);
        const auto found = std::ranges::find(known, condition);
        if (found == known.end())
            return AutomationText::invalidGroupCondition;
        // Here the position counts from 0, and -1 is after the last group.
        const std::uint16_t count = report->getGroupCount();
        // With two groups, 0 puts the new one first, 1 between them, and 2 or -1 last; 3 and -2
        // are refused. The count is taken before the insertion, so it is also the position after
        // the last group.
        const std::size_t position = groupNumber == -1 ? count : static_cast<std::size_t>(groupNumber);
        if (groupNumber < -1 || position > count)
            return AutomationText::invalidGroupNumber;
        // The report takes over the new pair, and the reference stays usable for the steps below.
        RDGroupAreaPair& added = report->insertGroupAreaPair(std::make_unique<RDGroupAreaPair>(count, *report));
        std::vector<RDGroupAreaPair*> order = report->getGroupAreaPairs();
        // The list already holds the new pair, so it is taken out before being put in at the
        // wanted position; otherwise it would appear twice. With A and B present and position 1,
        // the order becomes A, new, B.
        std::erase(order, &added);
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(position), &added);
        RETURN_IF_ERROR(report->setGroupOrder(order));
        // The stored condition is the place in the field's list, not the automation value: the
        // third entry is stored as 2. The order of the list from conditionsOf must therefore
        // follow GroupCondition.
        added.setGroupOptions(RDGroupOptions(field, static_cast<GroupCondition>(found - known.begin()),
                                             static_cast<SortDirection>(direction)));
        RETURN_IF_FAILED(recordChangeInHistory(m_document, __uuidof(IReport)));
        m_document.setModified(true);
        m_document.updateViews(ViewHint::areas);
        return S_OK;
    });
}

} // namespace zentyr
