// RDReportDefinition: setting up, structure changes, options and the end.
#include "model/RDReportDefinition.h"

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "model/areas/RDAreaPair.h"
#include "model/groups/RDSortField.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/RDReportPartLink.h"
#include "model/objects/picture/RDOleItem.h"
#include "olap/RDOLAPCubeManager.h"
#include "pages/fonts/FontManager.h"
#include "pages/printers/Printer.h"
#include "records/bursting/RDBurstingField.h"
#include "support/collections/Collections.h"
#include "support/options/Options.h"
#include "support/tracing/CSTraceScope.h"

namespace zentyr {
namespace {

// Sets a report definition up, compiles its formulas, rebuilds it after structure changes and
// takes it apart at the end. Both forms of initialise end in the same sequence, where the field
// manager must exist before the special formulas, and those come before the areas. Without a given
// printer, it finishes through endStructureChange, which clears m_isStructureChanging, compiles
// through CompilePass and then rebuilds. Option setters store their value at once but hold back
// the announcement while that flag is set.
constexpr FormulaKind selectionFormulas[] = {FormulaKind::recordSelection, FormulaKind::groupSelection,
                                             FormulaKind::viewTimeSelection};
// createMissingSpecialFormulas sees to it that these five exist, while compileAllFormulas takes
// only the three selection kinds above out of the special list.
constexpr FormulaKind specialFormulas[] = {FormulaKind::recordSelection, FormulaKind::groupSelection,
                                           FormulaKind::viewTimeSelection, FormulaKind::recordSearch,
                                           FormulaKind::groupSearch};

/// Goes on after a failure, and keeps the last.
class CompilePass
{
public:
    void compile(RDFormulaFieldDefinitionBase& formula)
    {
        // A selection formula can come up twice in one pass, by its kind and again in the field
        // manager's list. One that is already compiled is passed over.
        if (!formula.isCompiled())
            note(formula.compile());
    }

    void compileAll(const RDFieldManager& fields, FieldKind kind)
    {
        fields.forEachField(kind, [this](RDFieldDefinition& field) {
            // The cast is unchecked, so kind must be one whose fields derive from
            // RDFormulaFieldDefinitionBase, as with the custom functions and formulas asked for
            // below.
            auto& formula = static_cast<RDFormulaFieldDefinitionBase&>(field);
            if (formula.isUsed())
                compile(formula);
            else if (formula.getStoredName() == getFormulaKindName(FormulaKind::recordSelection))
                formula.setText({}, FormulaSyntax::zentyrScript); // Left over from saving a view-time selection.
            return true;
        });
    }

    void checkSqlExpressions(const RDFieldManager& fields)
    {
        fields.forEachField(FieldKind::sqlExpression, [this](RDFieldDefinition& field) {
            auto& expression = static_cast<RDSQLExpressionFieldDefinition&>(field);
            // An expression that nothing uses cannot fail the pass, and one verified earlier is
            // not verified again.
            if (expression.isUsed() && !expression.isVerified())
                note(expression.verify());
            return true;
        });
    }

    Status status() const { return m_status; }

private:
    void note(Status status)
    {
        // A success never overwrites a failure. Results of failure A, ok, failure B leave B, and
        // failure A followed by ok leaves A.
        if (failed(status))
            m_status = status;
    }

    Status m_status = Status::ok;
};

// The unnamed last parameter is not needed here, but the function must fit the pointer type in
// StringComparison.
int compareIgnoringCase(const wchar_t* a, const wchar_t* b, const void*)
{
    return compareStringsNoCase(a, b);
}

} // namespace

RDReportDefinition::RDReportDefinition(RDReportDocument* document)
    : m_document(document),
      m_hasComplexScriptSupport(getSavedDataOptions().complexScriptSupport),
      m_xmlTag(std::make_unique<RDXmlTag>())
{
    // Without a document the report kind keeps its default.
    if (document)
        m_settings.reportKind = static_cast<ReportKind>(document->identity().kind);
}

RDReportDefinition::~RDReportDefinition()
{
    // The parts ask the report about each other as they go, so they go while it is still whole, and in silence.
    m_isStructureChanging = true;
    m_isClosing = true;
    m_pendingOleItem.reset();
    m_initialReportPart.reset();
    // The member is emptied before its contents are destroyed, so getSpecialFormula finds nothing
    // during that time instead of an entry that is half gone.
    std::exchange(m_specialFormulas, {}).clear();
    deleteAll(m_recordSortFields);
    deleteAll(m_groupSortFields);
    deleteAll(m_burstingFields);
    // Alerts are reference counted and may outlive the report through another holder, so each is
    // made to drop its way back to it.
    for (const RefPtr<RDReportAlert>& alert : std::exchange(m_alerts, {}))
        alert->forgetReportDefinition();
    removeAllAreas();
    deleteAll(m_legacyObjects);
    m_ruler.reset();
    // The fields go after the sort fields, alerts and areas, since report objects in the areas
    // still point to field definitions.
    m_fieldManager.reset();
}

void RDReportDefinition::setDatabaseDefinition(std::unique_ptr<DBDatabaseDefinition> database)
{
    // Ownership passes to the report. A database set before initialise is kept there, and a new
    // one is made only where there is none.
    m_database = std::move(database);
}

Status RDReportDefinition::initialise()
{
    // A null printer selects the default one and also makes the longer initialise end the
    // structure change itself. A subreport gets no page pair.
    return initialise(nullptr, !isSubreport(), true);
}

Status RDReportDefinition::initialise(std::unique_ptr<Printer> printer, bool createPagePair, bool resetOptions)
{
    // This must be noted now, because printer is moved from below and would then always look
    // missing.
    const bool isPrinterGiven = printer != nullptr;
    if (!m_database)
        m_database = std::make_unique<DBDatabaseDefinition>(*this);
    // Subreports own neither printer nor font manager; getPrinter and getFontManager fetch those
    // of the main report.
    if (!isSubreport()) {
        m_printer = isPrinterGiven ? std::move(printer) : Printer::createDefaultPrinter();
        m_fontManager = std::make_unique<FontManager>(m_printer.get());
    }
    if (resetOptions)
        m_options.resetFromOptionGroups();
    // This has to follow the reset, as it reads caseSensitiveSQLData and, through
    // setPerformGroupingOnServer, useIndexForSpeed from m_options.
    takeDefaultOptions();

    m_olapCubeManager = std::make_unique<RDOLAPCubeManager>(this);
    m_fieldManager = std::make_unique<RDFieldManager>(this);
    // A failure here or in createFormulaInterface returns before special formulas and areas exist,
    // so the definition is then only partly set up.
    RETURN_IF_ERROR(m_fieldManager->createSpecialVarFields());
    if (m_document)
        RETURN_IF_ERROR(m_document->createFormulaInterface());
    createMissingSpecialFormulas();

    createAreas(createPagePair);
    // With a printer given, nothing is compiled or rebuilt here and m_isStructureChanging stays as
    // it is, so ending the structure change is left to the caller.
    if (!isPrinterGiven)
        ignoreStatus(endStructureChange(false)); // A new report has nothing that could fail to compile.
    return Status::ok;
}

void RDReportDefinition::takeDefaultOptions()
{
    const DatabaseOptions& database = getDatabaseOptions();
    setCaseInsensitiveCompare(!m_options.caseSensitiveSQLData);
    setPerformGroupingOnServer(database.groupingOnServer);
    setSuppressPrintingIfNoRecords(database.suppressPrintingIfNoRecords);
    setShowAllHeadersOnDrillDown(database.showAllHeadersOnDrillDown);
    m_settings.alwaysSortLocally = database.alwaysSortLocally;
    m_settings.displayAlertsOnRefresh = getReportViewOptions().displayAlertsOnRefresh;
    m_settings.retainImageColourDepth = getSavedDataOptions().keepImageColourDepth;
}

void RDReportDefinition::createMissingSpecialFormulas()
{
    // Kinds that already have an entry are left alone, so a repeated call changes nothing.
    for (const FormulaKind kind : specialFormulas) {
        if (getSpecialFormula(kind))
            continue;
        // A file lists them among its formulas too. Taking those over keeps the list from growing with each save.
        auto listed = m_fieldManager->fields<RDFormulaFieldDefinition>();
        // Only an unused formula may be taken over, because its text is wiped below.
        const auto unused = std::ranges::find_if(
            listed, [kind](const auto* each) { return each->getKind() == kind && !each->isUsed(); });
        auto& formula = unused != listed.end() ? **unused : m_fieldManager->addFormulaField({}, {.kind = kind});
        formula.setText({}, formula.getSyntax());
        m_specialFormulas[kind].reset(&formula);
    }
}

RDFormulaFieldDefinition* RDReportDefinition::getSpecialFormula(FormulaKind kind) const
{
    // Null means that the kind has no entry yet, which callers such as compileAllFormulas check
    // for.
    const auto found = m_specialFormulas.find(kind);
    return found != m_specialFormulas.end() ? static_cast<RDFormulaFieldDefinition*>(found->second.get()) : nullptr;
}

Status RDReportDefinition::endStructureChange(bool skipRebuild)
{
    CSTraceScope trace;
    trace.start(L"End changing report structure");
    trace.logText(L"Compiling all formulas", {});

    // The flag is cleared first, so that changes made while compiling and rebuilding are announced
    // again.
    m_isStructureChanging = false;
    const Status status = compileAllFormulas();
    if (m_initialReportPart)
        m_initialReportPart->recheck();
    for (RDReportObject* object : collectAllObjects())
        object->recheckReportPartLink();
    // The rebuild does not depend on the compile result. A failed formula still lets it run, and
    // the failure is returned afterwards.
    if (!skipRebuild)
        rebuild();
    return status;
}

Status RDReportDefinition::compileAllFormulas()
{
    // The field manager is made in initialise, so a call before that ends here.
    if (!m_fieldManager)
        return Status::notSupported;
    CompilePass pass;
    pass.compileAll(*m_fieldManager, FieldKind::customFunction);
    {
        m_fieldManager->buildFormulaNameIndex();
        // The name index serves only the compiling in this block and is dropped however the block
        // is left.
        const ScopeExit dropIndex([this] { m_fieldManager->dropFormulaNameIndex(); });
        for (const FormulaKind kind : selectionFormulas) {
            if (RDFormulaFieldDefinition* formula = getSpecialFormula(kind))
                pass.compile(*formula);
        }
        pass.compileAll(*m_fieldManager, FieldKind::formula);
    }
    // SQL expressions are verified only once all the formulas have compiled, so a formula failure
    // is not replaced by a later one from here.
    if (succeeded(pass.status()))
        pass.checkSqlExpressions(*m_fieldManager);
    return pass.status();
}

void RDReportDefinition::rebuild()
{
    {
        m_isRebuilding = true;
        const ScopeExit endRebuilding([this] { m_isRebuilding = false; });
        // A failed remapping is reported and not returned, and the printer check still runs. Both
        // happen with m_isRebuilding set, which ends with this block.
        reportError(remapDatabaseFields(false));
        replaceInvalidPrinter();
    }
    snapGuidelines();
    removeAllGuidelines();
    for (OlapGridRole* grid : gridObjects().olapGrids())
        grid->refreshGrid();
}

void RDReportDefinition::setInitialReportPart(std::unique_ptr<RDReportPartLink> link)
{
    m_initialReportPart = std::move(link);
}

std::unique_ptr<RDOleItem> RDReportDefinition::setPendingOleItem(std::unique_ptr<RDOleItem> item)
{
    // The caller receives the item that was pending before, and with it the ownership. Passing
    // null just takes it out.
    return std::exchange(m_pendingOleItem, std::move(item));
}

bool RDReportDefinition::lookupLinkText(std::wstring_view key, std::wstring& text) const
{
    // When the key is missing, text is left untouched.
    const auto found = m_linkTexts.find(key);
    if (found == m_linkTexts.end())
        return false;
    text = found->second;
    return true;
}

// Options

void RDReportDefinition::setPerformGroupingOnServer(bool on, bool notify)
{
    // Grouping on the server needs useIndexForSpeed. Asking for it with that option off stores
    // false, and if it was false before, nothing is announced.
    const bool wasOn = std::exchange(m_groupsOnServer, on && m_options.useIndexForSpeed);
    // Grouping on the server and converting nulls to defaults are kept from being on together, and
    // the grouping wins.
    if (m_groupsOnServer)
        m_options.convertNullFieldToDefault = false;
    if (notify && wasOn != m_groupsOnServer && !m_isStructureChanging)
        announceChange(ViewHint::groupingOnServer);
}

void RDReportDefinition::setSuppressPrintingIfNoRecords(bool on)
{
    if (std::exchange(m_suppressesPrintingIfNoRecords, on) != on && !m_isStructureChanging)
        announceChange(ViewHint::suppressPrintingIfNoRecords);
}

void RDReportDefinition::setShowAllHeadersOnDrillDown(bool on)
{
    if (std::exchange(m_showsAllHeadersOnDrillDown, on) != on && !m_isStructureChanging)
        updateViews(ViewHint::allHeadersOnDrillDown);
}

void RDReportDefinition::setMorePrintEngineErrorMessages(bool on)
{
    if (isSubreport())
        return;
    m_options.morePrintEngineErrorMessages = on;
    // The subreports' options are written directly, because this setter returns at once when
    // called on a subreport.
    for (RDReportDefinition* subreport : getSubdocumentDefinitions())
        subreport->m_options.morePrintEngineErrorMessages = on;
}

StringComparison RDReportDefinition::getStringComparison() const
{
    // A null function stands for a comparison that respects case.
    return {.function = m_ignoresCase ? compareIgnoringCase : nullptr};
}

void RDReportDefinition::setCaseInsensitiveCompare(bool ignoreCase)
{
    if (std::exchange(m_ignoresCase, ignoreCase) != ignoreCase && !m_isStructureChanging)
        announceChange(ViewHint::stringComparison);
}

} // namespace zentyr
