// RDReportDefinition: writing its records.
#include "model/RDReportDefinition.h"

#include "database/DBDatabaseDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "model/areas/RDAreaPair.h"
#include "model/definition/DefinitionRecords.h"
#include "model/groups/RDSortField.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/RDReportPartLink.h"
#include "model/objects/RDXmlTag.h"
#include "olap/RDOLAPCubeManager.h"
#include "pages/printers/Printer.h"
#include "records/bursting/RDBurstingField.h"

namespace zentyr {

// Writes a definition as an opening record of flags and counts, then the parts they announce, then
// a closing record. ReportDefinitionReader relies on those flags and counts, so each must be
// worked out by the same test that decides whether its part is written. The record selection is
// settled first and kept in m_recordSelection, because it may be a new formula that has to be
// among the fields when they are written. RDReportDefinition::writeRecords removes such a formula
// again afterwards.
class ReportDefinitionWriter
{
public:
    ReportDefinitionWriter(const RDReportDefinition& report, CSRecordStream& stream)
        : m_report(report), m_settings(report.settings()), m_stream(stream)
    {}

    Status write()
    {
        // Before the fields are written, since it may be a new one. It is saved even if it does not compile.
        ignoreStatus(m_report.getRecordSelectionToSave(m_recordSelection));
        RETURN_IF_ERROR(m_stream.writeRecord(
            definitionRecord, [this] { return writeFirstItems(); }, [this] { return writeLaterItems(); }));
        RETURN_IF_ERROR(writeParts());
        return m_stream.writeRecord(definitionEndRecord);
    }

private:
    // The design printer goes before the current one. Flag and record both use this choice, so
    // they agree; null means neither exists.
    Printer* printerToSave() const
    {
        return m_report.m_designPrinter ? m_report.m_designPrinter.get() : m_report.m_printer.get();
    }

    // The returned function refers to the list and is called while the record is being written, so
    // the list must outlive that call. It passes on the full size, leaving the narrowing to
    // writeCount.
    auto countOf(const auto& list) const
    {
        return [this, &list] { return m_stream.writeCount<std::uint16_t>(list.size()); };
    }

    Status writeFirstItems() const
    {
        // Search formulas are not written, so both of their flags are false and the reader looks
        // for none.
        constexpr bool hasSearchFormula = false;
        return m_stream.write(
            asCompact(m_settings.reportKind), asCompact(m_settings.dataSourceKind),
            asCompact(m_settings.reportFormatStyle), [this] { return m_report.m_margins.write(m_stream); },
            asWord(m_report.hasOlapGrids()), asWord(printerToSave() != nullptr),
            asWord(m_recordSelection.get() != nullptr), asWord(m_report.getGroupSelection() != nullptr),
            asWord(hasSearchFormula), asWord(hasSearchFormula), asWord(m_report.getRuler() != nullptr),
            asWord(m_report.m_groupsOnServer), m_settings.optionWord2, countOf(m_report.m_recordSortFields),
            countOf(m_report.m_groupSortFields), countOf(m_report.m_areaPairs), unused<std::uint16_t>());
    }

    // The items must keep the order of readLaterItems, because nothing in the record names them.
    Status writeLaterItems() const
    {
        const XmlSettings& xml = m_settings.xml;
        // Written without a flag in front, since the reader always reads the link's records and
        // only then tests whether it is empty.
        const auto initialReportPart = [this] {
            return RDReportPartLink::writeRecords(m_stream, m_report.getInitialReportPart(),
                                                  HyperlinkType::reportObject);
        };
        return m_stream.write(
            asWord(m_report.m_suppressesPrintingIfNoRecords), asWord(m_report.m_showsAllHeadersOnDrillDown),
            countOf(m_report.m_burstingFields), unused<std::uint16_t>(1), asWord(m_settings.use70TextCompatibility),
            m_settings.fontSizePercent, asWord(m_settings.alwaysSortLocally), countOf(m_report.m_alerts),
            asWord(m_settings.displayAlertsOnRefresh), m_settings.pagesAcross, xml.namingScheme, xml.value,
            [this] { return m_report.getXmlTag().writeRecords(m_stream); }, asCompact(xml.number), xml.text,
            m_settings.optionWord9, asWord(m_settings.marginsFollowPrinter), initialReportPart,
            asWord(m_settings.convertedFromOldFormat), asWord(m_settings.retainImageColourDepth),
            asWord(m_report.m_resolvesReportPartLinks));
    }

    // Null writes nothing, which is right only where the opening record has announced the part as
    // absent.
    Status writeIfAny(const CSObject* part) const { return part ? part->writeRecords(m_stream) : Status::ok; }

    Status writeEach(const auto& list) const
    {
        for (const auto& entry : list)
            RETURN_IF_ERROR(entry->writeRecords(m_stream));
        return Status::ok;
    }

    Status writeParts() const
    {
        RDFieldManager& fields = *m_report.m_fieldManager;
        RETURN_IF_ERROR(m_report.m_database->storeDatabaseInformation(m_stream));
        RETURN_IF_ERROR(writeIfAny(printerToSave()));
        // A loaded report has a cube manager even without cubes, so the presence of grids decides,
        // as it does for the flag.
        RETURN_IF_ERROR(writeIfAny(m_report.hasOlapGrids() ? m_report.getOlapCubeManager() : nullptr));
        RETURN_IF_ERROR(fields.writeRecords(m_stream));
        RETURN_IF_ERROR(m_settings.kindLayout.write(m_stream));
        // The record selection goes before the group selection, in the order of their kinds, which
        // is how the reader walks its map.
        RETURN_IF_ERROR(writeIfAny(m_recordSelection.get()));
        RETURN_IF_ERROR(writeIfAny(m_report.getGroupSelection()));
        RETURN_IF_ERROR(writeEach(m_report.m_recordSortFields));
        RETURN_IF_ERROR(writeEach(m_report.m_groupSortFields));
        RETURN_IF_ERROR(writeEach(m_report.m_areaPairs));
        RETURN_IF_ERROR(writeIfAny(m_report.getRuler()));
        // Not done by writeEach, because a bursting field also needs the field manager to write
        // itself.
        for (const auto& bursting : m_report.m_burstingFields)
            RETURN_IF_ERROR(bursting->writeRecords(m_stream, fields));
        RETURN_IF_ERROR(writeEach(m_report.m_alerts));
        return m_report.options().writeRecords(m_stream);
    }

    const RDReportDefinition& m_report;
    const ReportSettings& m_settings;
    CSRecordStream& m_stream;
    // Holds on to the formula while the fields are written, so that a combined one stays in use.
    FieldUse m_recordSelection;
};

Status RDReportDefinition::writeRecords(CSRecordStream& stream) const
{
    // A definition that has not been loaded or set up has neither, and the writer uses both
    // without a test.
    if (!m_database || !m_fieldManager)
        return Status::notSupported;
    // The writer is a temporary, so it and its hold on the combined formula are gone when this
    // statement ends. Only then can the next line find that formula unused, and it does so after a
    // failed write too.
    const Status status = ReportDefinitionWriter(*this, stream).write();
    m_fieldManager->removeUnusedRecordSelectionFormulas();
    return status;
}

// Joins the record selection and the view-time selection into the one formula that is saved.
// Without a view-time selection the present formula is used, which may be null.
Status RDReportDefinition::getRecordSelectionToSave(FieldUse& formula) const
{
    // A formula with empty text selects nothing and is treated like a missing one.
    const auto selects = [](const RDFormulaFieldDefinition* each) { return each && !each->getText().empty(); };
    RDFormulaFieldDefinition* selection = getRecordSelection();
    RDFormulaFieldDefinition* viewTime = getSpecialFormula(FormulaKind::viewTimeSelection);
    if (!selects(viewTime)) {
        formula.reset(selection);
        return Status::ok;
    }

    RDFormulaFieldDefinition& both = m_fieldManager->addFormulaField({}, {.kind = FormulaKind::recordSelection});
    formula.reset(&both);
    // The record selection's null handling wins if both have text.
    both.setNullHandling((selects(selection) ? selection : viewTime)->getNullHandling());
    if (!selects(selection)) {
        both.setText(viewTime->getText(), viewTime->getSyntax());
        return both.compile();
    }
    // The parentheses keep each part whole: "a or b" with "c" gives "(a or b) AND (c)", where the
    // AND would otherwise take only b and c. The result has the syntax of the record selection.
    both.setText(L"(" + selection->getText() + L") AND (" + viewTime->getText() + L")", selection->getSyntax());
    const Status status = both.compile();
    if (failed(status)) {
        // If the joined text does not compile, the record selection alone is saved. The caller
        // still gets the status of the failed attempt, not that of this second compile.
        both.setText(selection->getText(), selection->getSyntax());
        ignoreStatus(both.compile());
    }
    return status;
}

} // namespace zentyr
