// RDReportDefinition: reading its records.
#include "model/RDReportDefinition.h"

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "model/areas/RDArea.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/definition/DefinitionRecords.h"
#include "model/groups/RDSortField.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/RDReportPartLink.h"
#include "olap/RDOLAPCubeManager.h"
#include "pages/fonts/FontManager.h"
#include "pages/printers/Printer.h"
#include "records/bursting/RDBurstingField.h"
#include "support/errors/ErrorChain.h"
#include "support/options/SavedDataOptions.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

// The first major versions with today's measuring of text, and with today's database layer.
constexpr std::uint16_t firstVersionWithPlainText = 8;
// A report of major version 8 counts as converted from an old format, while one of version 9 or
// later does not.
constexpr std::uint16_t firstUnconvertedVersion = 9;

/// A search is not kept with a report, though older versions saved it.
bool isSavedFormula(FormulaKind kind)
{
    return kind == FormulaKind::recordSelection || kind == FormulaKind::groupSelection;
}

/// Everything walks the pairs on trust, so a file must have them in their order and the groups numbered in theirs.
bool hasSoundAreas(const RDReportDefinition& report)
{
    // The walk expects an optional page pair, the report pair, the group pairs numbered from 0,
    // and the detail pair last. Page, report, group 0, group 1, detail passes: next goes from 0 to
    // 5, the size of the list. Groups numbered 0 and 2 fail at the second one, and a pair after
    // the detail pair fails the final comparison.
    const auto& pairs = report.areaPairs();
    std::size_t next = 0;
    // Steps past the next pair only if it is of the given kind. The increment yields at least 1,
    // so it never turns a match into false.
    const auto take = [&](AreaPairKind kind) {
        return next < pairs.size() && pairs[next]->getKind() == kind && ++next;
    };

    // The result is ignored because a report may have no page pair.
    take(AreaPairKind::page);
    if (!take(AreaPairKind::report))
        return false;
    // By the time the body runs, take has moved on, so the pair just accepted is at next - 1.
    for (std::uint16_t number = 0; take(AreaPairKind::group); ++number) {
        if (pairs[next - 1]->getGroupNumber() != number)
            return false;
    }
    return take(AreaPairKind::detail) && next == pairs.size();
}

/// Older data contexts name a group by its field alone, and today's by the field and the group's condition.
void addGroupConditions(const RDReportDefinition& report, RDReportPartLink& link)
{
    // With a group on a field named Orders.Region, "{Orders.Region}" becomes "{Orders.Region,0}".
    // The closing brace is part of the search, so a name that already has a condition after it is
    // left alone, and a second group on the same field finds nothing more to replace.
    std::wstring context = link.getDataContext();
    for (const RDGroupAreaPair* group : report.getGroupAreaPairs()) {
        if (const RDFieldDefinition* field = group->getGroupOptions().getConditionField())
            replaceAll(context, L"{" + field->getName() + L"}", L"{" + field->getName() + L",0}");
    }
    link.setText(RDReportPartLink::Item::dataContext, std::move(context));
}

// Settles the links that are still marked as disabled. One whose target is an object of this
// report becomes an ordinary report object link; one whose target is not found stays disabled and
// only has its data context brought to the newer form.
Status resolveReportPartLinks(const RDReportDefinition& report)
{
    // The loop walks a vector of its own, so changes to the report's list of named objects cannot
    // upset it.
    for (RDReportObject* object : std::vector(report.namedObjects())) {
        RDReportPartLink* link = object->getReportPartLink();
        if (!link || object->getHyperlinkType() != HyperlinkType::reportObjectDisabled)
            continue;
        if (report.findObjectByName(link->getObjectName()))
            RETURN_IF_ERROR(object->setHyperlinkType(HyperlinkType::reportObject));
        else
            addGroupConditions(report, *link);
    }
    return Status::ok;
}

} // namespace

// Fills a definition from the stream in one forward pass. The opening record gives flags and
// counts, which are kept in the members below and decide which later parts are read and how many
// entries each has. Parts are not searched for, so the order of reading must stay the same as the
// order in which ReportDefinitionWriter writes them.
class ReportDefinitionReader
{
public:
    ReportDefinitionReader(RDReportDefinition& report, CSRecordStream& stream)
        : m_report(report), m_settings(report.settings()), m_stream(stream)
    {}

    // Each step relies on the ones before it: the layout is linked through the field manager made
    // by readFields, and bursting fields are read with that manager. The first error ends the read
    // and leaves the report partly filled.
    Status read()
    {
        RETURN_IF_ERROR(m_stream.readRecord(
            definitionRecord, [this] { return readFirstItems(); }, [this] { return readLaterItems(); }));
        // This has to follow the opening record, whose items would otherwise overwrite the
        // settings made here. A definition without a document keeps the values as read.
        if (const RDReportDocument* document = m_report.getReportDocument())
            m_report.adaptToVersion(document->getFileVersion().major);
        RETURN_IF_ERROR(readEnvironment());
        RETURN_IF_ERROR(readFields());
        RETURN_IF_ERROR(readSortFields(m_report.m_recordSortFields, m_recordSortCount));
        RETURN_IF_ERROR(readSortFields(m_report.m_groupSortFields, m_groupSortCount));
        RETURN_IF_ERROR(readLayout());
        RETURN_IF_ERROR(readBurstingFieldsAndAlerts());
        RETURN_IF_ERROR(readOptions());
        RETURN_IF_ERROR(m_stream.readRecord(definitionEndRecord));
        return m_report.finishLoad();
    }

private:
    // Order and width of the items must match writeFirstItems. The formula flags are read straight
    // into map entries, which works because a std::map does not move its elements when others are
    // inserted.
    Status readFirstItems()
    {
        return m_stream.read(
            asCompact(m_settings.reportKind), asCompact(m_settings.dataSourceKind),
            asCompact(m_settings.reportFormatStyle), [this] { return m_report.m_margins.read(m_stream); },
            asWord(m_hasCubes), asWord(m_hasPrinter), asWord(m_hasFormula[FormulaKind::recordSelection]),
            asWord(m_hasFormula[FormulaKind::groupSelection]), asWord(m_hasFormula[FormulaKind::recordSearch]),
            asWord(m_hasFormula[FormulaKind::groupSearch]), asWord(m_hasRuler), asWord(m_groupsOnServer),
            m_settings.optionWord2, m_recordSortCount, m_groupSortCount, m_areaPairCount, unused<std::uint16_t>());
    }

    // The counts of bursting fields and alerts start at 0, so a record that ends before them leads
    // to none being read.
    Status readLaterItems()
    {
        XmlSettings& xml = m_settings.xml;
        return m_stream.read(ifMore(
            asWord(m_report.m_suppressesPrintingIfNoRecords), asWord(m_report.m_showsAllHeadersOnDrillDown),
            m_burstingFieldCount, unused<std::uint16_t>(), asWord(m_settings.use70TextCompatibility),
            m_settings.fontSizePercent, asWord(m_settings.alwaysSortLocally), m_alertCount,
            asWord(m_settings.displayAlertsOnRefresh), m_settings.pagesAcross, xml.namingScheme, xml.value,
            [this] { return m_report.getXmlTag().readRecords(m_stream); }, asCompact(xml.number), xml.text,
            m_settings.optionWord9, asWord(m_settings.marginsFollowPrinter), [this] { return readInitialReportPart(); },
            asWord(m_settings.convertedFromOldFormat), asWord(m_settings.retainImageColourDepth),
            asWord(m_report.m_resolvesReportPartLinks)));
    }

    // The link's records are read in any case to keep the stream in step. An empty link is
    // dropped, and the report then has no initial part set.
    Status readInitialReportPart()
    {
        auto link = std::make_unique<RDReportPartLink>();
        RETURN_IF_ERROR(link->readRecords(m_stream));
        if (!link->isEmpty())
            m_report.setInitialReportPart(std::move(link));
        return Status::ok;
    }

    /// The database, the printer and the cubes.
    Status readEnvironment()
    {
        m_report.m_database = std::make_unique<DBDatabaseDefinition>(m_report);
        RETURN_IF_ERROR(m_report.m_database->loadFromStorage(m_stream));

        std::unique_ptr<Printer> printer;
        if (m_hasPrinter)
            RETURN_IF_ERROR(Printer::readPrinterRecord(m_stream, printer));
        // Called with null too when the file has no printer. What the report ends up with is seen
        // in m_printer, which is why the next test looks there and not at m_hasPrinter.
        m_report.takeStoredPrinter(std::move(printer));
        if (m_report.m_printer)
            m_report.m_fontManager = std::make_unique<FontManager>(m_report.m_printer.get());

        // The manager is made even for a report without cubes; the flag only decides whether there
        // are records for it to read.
        m_report.m_olapCubeManager = std::make_unique<RDOLAPCubeManager>(&m_report);
        return m_hasCubes ? m_report.m_olapCubeManager->readRecords(m_stream) : Status::ok;
    }

    Status readFields()
    {
        m_report.m_fieldManager = std::make_unique<RDFieldManager>(&m_report);
        RETURN_IF_ERROR(m_report.m_fieldManager->readRecords(m_stream));
        RETURN_IF_ERROR(m_settings.kindLayout.read(m_stream));
        // Must come before the formulas are read, since readSpecialFormula uses the report's own
        // formula of that kind without testing for null.
        m_report.createMissingSpecialFormulas();
        for (const auto& [kind, isStored] : m_hasFormula) {
            if (isStored)
                RETURN_IF_ERROR(readSpecialFormula(kind));
        }
        return Status::ok;
    }

    // Reads into a temporary formula and copies text, syntax and null handling to the report's own
    // one. A search formula is read as well, then dropped, because its records stand in the way of
    // the next part.
    Status readSpecialFormula(FormulaKind kind)
    {
        // Its text is what counts: compiling finds the fields again.
        RDFormulaFieldDefinition stored(m_report.getFieldManager());
        PendingFieldRefs references;
        RETURN_IF_ERROR(stored.readRecords(m_stream, references));
        if (isSavedFormula(kind)) {
            m_report.getSpecialFormula(kind)->setText(stored.getText(), stored.getSyntax());
            m_report.getSpecialFormula(kind)->setNullHandling(stored.getNullHandling());
        }
        return Status::ok;
    }

    // The size of the list is both the loop's counter and the next index, so setSortField appends:
    // a count of 3 on an empty list fills 0, 1 and 2. Going through it also makes the report a
    // dependent of each entry.
    Status readSortFields(RDReportDefinition::SortFields& list, std::uint16_t count)
    {
        while (list.size() < count) {
            std::unique_ptr<RDSortField> sortField;
            RETURN_IF_ERROR(RDSortField::readSortField(m_stream, sortField));
            m_report.setSortField(list, list.size(), std::move(sortField));
        }
        return Status::ok;
    }

    Status readLayout()
    {
        while (m_report.m_areaPairs.size() < m_areaPairCount) {
            std::unique_ptr<RDAreaPair> pair;
            RETURN_IF_ERROR(RDAreaPair::readAreaPair(m_stream, pair));
            m_report.m_areaPairs.push_back(std::move(pair));
        }
        // Linking waits until all pairs are in the list, because it checks their order as a whole.
        // The ruler's record comes after the pairs.
        RETURN_IF_ERROR(m_report.linkAfterRead());
        return m_hasRuler ? RDHorizontalRulerDefinition::read(m_stream, m_report.m_ruler) : Status::ok;
    }

    // Bursting fields look up their fields in the field manager, so readFields must have run.
    Status readBurstingFieldsAndAlerts()
    {
        while (m_report.m_burstingFields.size() < m_burstingFieldCount) {
            auto bursting = std::make_unique<RDBurstingField>();
            RETURN_IF_ERROR(bursting->readRecords(m_stream, *m_report.m_fieldManager));
            m_report.addBurstingField(std::move(bursting));
        }
        while (m_report.m_alerts.size() < m_alertCount) {
            RefPtr<RDReportAlert> alert;
            RETURN_IF_ERROR(RDReportAlert::createFromRecords(m_stream, alert, m_report));
            m_report.m_alerts.push_back(std::move(alert));
        }
        return Status::ok;
    }

    Status readOptions()
    {
        const Status status = m_report.m_options.readRecords(m_stream);
        // A file without an options record is accepted, and the load goes on; any other failure
        // ends it.
        if (failed(status) && status != StreamError::recordNotFound)
            return status;
        m_report.m_groupsOnServer = m_groupsOnServer;
        // The stored option says the opposite of the setting: caseSensitiveSQLData true gives a
        // compare that is not case-insensitive.
        m_report.setCaseInsensitiveCompare(!m_report.m_options.caseSensitiveSQLData);
        return Status::ok;
    }

    RDReportDefinition& m_report;
    ReportSettings& m_settings;
    CSRecordStream& m_stream;

    // What the opening record announces.
    bool m_hasCubes = false;
    bool m_hasPrinter = false;
    bool m_hasRuler = false;
    bool m_groupsOnServer = false;
    std::map<FormulaKind, bool> m_hasFormula; ///< They are stored in the order of their kinds.
    std::uint16_t m_recordSortCount = 0;
    std::uint16_t m_groupSortCount = 0;
    std::uint16_t m_areaPairCount = 0;
    std::uint16_t m_burstingFieldCount = 0;
    std::uint16_t m_alertCount = 0;
};

// An existing field manager marks a definition that has been filled, so it can be read only once.
// Since readFields makes the manager, a read that fails after that point cannot be repeated on the
// same object either.
Status RDReportDefinition::readRecords(CSRecordStream& stream)
{
    return m_fieldManager ? Status::notSupported : ReportDefinitionReader(*this, stream).read();
}

// Version 7 with the option on gets the text compatibility, the font size from the options and the
// converted mark; version 8 gets only the mark. Settings are only switched on here, so what the
// file itself had set stays.
void RDReportDefinition::adaptToVersion(std::uint16_t majorVersion)
{
    const SavedDataOptions& options = getSavedDataOptions();
    if (majorVersion < firstVersionWithPlainText && options.useVersion7TextCompatibility) {
        m_settings.use70TextCompatibility = true;
        m_settings.fontSizePercent = options.multiplyFontSize;
    }
    if (majorVersion < firstUnconvertedVersion)
        m_settings.convertedFromOldFormat = true;
}

// Null and the kinds that are not kept with a report are ignored. A formula stored without a name
// gets the name of its kind.
void RDReportDefinition::takeStoredFormula(FormulaKind kind, RDFormulaFieldDefinition* formula)
{
    if (!formula || !isSavedFormula(kind))
        return;
    if (formula->getStoredName().empty())
        formula->setName(getFormulaKindName(kind));
    m_specialFormulas[kind].reset(formula);
}

// The order of the pairs is checked before anything walks them, and the section order is rebuilt
// before fields and objects are dealt with.
Status RDReportDefinition::linkAfterRead()
{
    if (!hasSoundAreas(*this))
        return zentyr::reportError(StreamError::invalidData);
    rebuildSectionOrder();
    RETURN_IF_ERROR(m_fieldManager->resolveAfterLoading());
    RETURN_IF_ERROR(checkObjects());
    // Reading the flag also clears it, so the links are resolved once and a later save does not
    // ask for it again.
    return std::exchange(m_resolvesReportPartLinks, false) ? resolveReportPartLinks(*this) : Status::ok;
}

// Runs after the closing record, when the parts that refer to each other are all present.
Status RDReportDefinition::finishLoad()
{
    createMissingSpecialFormulas();
    // Only now, since the file refers to formulas by their places in the list.
    m_fieldManager->removeUnusedRecordSelectionFormulas();
    for (OlapGridRole* grid : gridObjects().olapGrids())
        grid->reattachToCube();
    // Asking for a name makes one where the file had none.
    for (const RDSection* section : m_sectionOrder) {
        section->getArea()->getName();
        section->getName();
        for (const auto& object : section->objects())
            object->getName();
    }
    return Status::ok;
}

} // namespace zentyr
