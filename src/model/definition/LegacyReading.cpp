// RDReportDefinition: the archive form of older report files, which is only ever loaded.
#include "model/RDReportDefinition.h"

#include "database/DBDatabaseDefinition.h"
#include "document/DefinitionBeingRead.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "olap/RDOLAPCubeManager.h"
#include "pages/fonts/FontManager.h"
#include "pages/printers/Printer.h"
#include "support/NotBuiltYet.h"
#include "support/collections/ArchivedLists.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

// Loads a whole report definition from the older archive form and refuses to store one.
// RDReportDefinition::serialize checks that the definition is still empty, makes sure of a
// document and hands over to LegacyDefinitionReader. The reader goes through the archive once,
// filling the report's members directly, then links them and finishes the load. The first error
// ends the reading and is returned, leaving what was read so far in the report.
constexpr std::uint16_t firstVersion = 0x0500;
constexpr std::uint16_t versionWithCrossTabs = 0x0501;
constexpr std::uint16_t versionWithOlapGrids = 0x0502;
constexpr std::uint16_t lastVersion = 0x0503;
/// The last release that wrote this form.
constexpr std::uint16_t legacyMajorVersion = 7;

} // namespace

// Serves a single read. The archive has one position that moves forward, so the steps of read()
// stand in the order of the file, and each must consume its part even when the report has no use
// for it.
class LegacyDefinitionReader
{
public:
    LegacyDefinitionReader(RDReportDefinition& report, CSArchive& archive) : m_report(report), m_archive(archive) {}

    Status read()
    {
        RETURN_IF_ERROR(m_archive.read(m_version));
        // The bounds are inclusive. A file of 0x0501, for example, has the cross-tab list but
        // neither cubes nor an OLAP grid list, while one of 0x0500 has none of the three.
        if (m_version < firstVersion || m_version > lastVersion)
            return StreamError::badVersion;
        m_report.adaptToVersion(legacyMajorVersion);
        RETURN_IF_ERROR(readDatabase());
        RETURN_IF_ERROR(readKind());
        RETURN_IF_ERROR(readPrinter());
        // The object is not used, but the cubes or fields that follow can be read only from behind
        // it.
        RETURN_IF_ERROR(skipObject());
        RETURN_IF_ERROR(readCubes());
        RETURN_IF_ERROR(readFields());
        RETURN_IF_ERROR(m_report.m_margins.serialize(m_archive));
        RETURN_IF_ERROR(readSortFields(m_report.m_recordSortFields));
        RETURN_IF_ERROR(readSortFields(m_report.m_groupSortFields));
        RETURN_IF_ERROR(readLayout());
        if (m_version >= versionWithCrossTabs)
            RETURN_IF_ERROR(readRegistry(m_report.gridObjects().crossTabRegistry()));
        if (m_version >= versionWithOlapGrids)
            RETURN_IF_ERROR(readRegistry(m_report.gridObjects().olapGridRegistry()));
        // Linking waits until fields, layout and grids are all there, and finishLoad runs only if
        // it succeeds.
        RETURN_IF_ERROR(m_report.linkAfterRead());
        return m_report.finishLoad();
    }

private:
    Status skipObject()
    {
        CSObject* object = nullptr;
        // The pointer is dropped on purpose: reading moves the archive on, and the object stays
        // with the archive.
        return m_archive.readObject(object);
    }

    Status readDatabase()
    {
        m_report.m_database = std::make_unique<DBDatabaseDefinition>(m_report);
        return m_report.m_database->readLegacyDatabaseStream();
    }

    Status readKind()
    {
        ReportSettings& settings = m_report.settings();
        RETURN_IF_ERROR(m_archive.read(asShort(settings.reportKind), asShort(settings.dataSourceKind),
                                       asShort(settings.reportFormatStyle)));
        return settings.kindLayout.load(m_archive);
    }

    Status readPrinter()
    {
        // A subreport leaves both to the archive, which keeps what nobody adopts.
        if (m_report.isSubreport()) {
            // Two objects are skipped, matching the printer and the font manager that a main
            // report reads below.
            RETURN_IF_ERROR(skipObject());
            return skipObject();
        }
        std::unique_ptr<Printer> printer;
        RETURN_IF_ERROR(m_archive.readObject(printer));
        m_report.takeStoredPrinter(std::move(printer));
        RETURN_IF_ERROR(m_archive.readObject(m_report.m_fontManager));
        if (!m_report.m_fontManager)
            m_report.m_fontManager = std::make_unique<FontManager>();
        // This comes after takeStoredPrinter and after the fallback, since it needs both the
        // report's printer and a font manager that is not null.
        m_report.m_fontManager->setPrinter(m_report.m_printer.get());
        return Status::ok;
    }

    Status readCubes()
    {
        if (m_version >= versionWithOlapGrids)
            RETURN_IF_ERROR(m_archive.readObject(m_report.m_olapCubeManager));
        // Covers files from before OLAP grids as well as a stored null, so the report has a cube
        // manager either way.
        if (!m_report.m_olapCubeManager)
            m_report.m_olapCubeManager = std::make_unique<RDOLAPCubeManager>(&m_report);
        return Status::ok;
    }

    Status readFields()
    {
        RETURN_IF_ERROR(m_archive.readObject(m_report.m_fieldManager));
        // Without a field manager nothing can go on, as the next call already uses it; the cubes
        // and fonts have substitutes, this has none.
        if (!m_report.m_fieldManager)
            return reportError(StreamError::invalidData);
        RETURN_IF_ERROR(m_report.m_fieldManager->createSpecialVarFields());
        // The kind is not read from the file but follows from the position, so changing the order
        // of this list would give the formulas the wrong roles.
        for (const FormulaKind kind : {FormulaKind::recordSelection, FormulaKind::groupSelection,
                                       FormulaKind::recordSearch, FormulaKind::groupSearch}) {
            RDFormulaFieldDefinition* formula = nullptr;
            RETURN_IF_ERROR(m_archive.readObject(formula));
            m_report.takeStoredFormula(kind, formula);
        }
        return Status::ok;
    }

    template <class Object>
    Status readOwnedList(std::vector<std::unique_ptr<Object>>& list)
    {
        const Status status = serializeObjects(m_archive, list);
        // Null entries go before the status is returned, which lets the callers use every entry
        // without a check.
        std::erase(list, nullptr);
        return status;
    }

    Status readSortFields(RDReportDefinition::SortFields& list)
    {
        RETURN_IF_ERROR(readOwnedList(list));
        // The report signs up with each sort field only after the whole list has been read
        // successfully.
        for (const auto& sortField : list)
            sortField->addDependent(m_report);
        return Status::ok;
    }

    Status readLayout()
    {
        std::vector<RDSection*> sectionOrder; // It follows from the pairs.
        RETURN_IF_ERROR(readOwnedList(m_report.m_areaPairs));
        // A pair can be read before its areas are (RDAreaPair::serialize), and is checked here.
        for (const auto& pair : m_report.m_areaPairs)
            RETURN_IF_ERROR(pair->checkLoadedAreas(pair->m_key.kind));
        RETURN_IF_ERROR(m_archive.readObject(m_report.m_ruler));
        // Read only to move past it; the list is dropped when the function returns.
        RETURN_IF_ERROR(serializeObjects(m_archive, sectionOrder));
        RETURN_IF_ERROR(readOwnedList(m_report.m_legacyObjects));
        // A group first met through a summary of it is read while the field manager is, before the report has one
        // to make the group's own fields in: it makes them now, as a group of a current file does when it is read.
        for (RDGroupAreaPair* group : m_report.getGroupAreaPairs())
            group->getGroupOptions().setAttached(true);
        return Status::ok;
    }

    /// The stored order comes first; then those that entered by themselves as they were read.
    template <class Grid>
    Status readRegistry(ObjectRegistry<Grid>& registry)
    {
        std::vector<CSObject*> stored;
        RETURN_IF_ERROR(serializeObjects(m_archive, stored));
        ObjectRegistry<Grid> merged;
        for (CSObject* object : stored) {
            // The cast gives null both for a stored null and for an object of another kind, and
            // either is left out.
            if (auto* grid = dynamic_cast<Grid*>(object))
                merged.add(*grid);
        }
        for (Grid* grid : registry.objects())
            merged.add(*grid);
        // The merged list replaces the registry only at the end, because the loop above still
        // reads the old one. If reading the stored list fails, the registry keeps what it had.
        registry = std::move(merged);
        return Status::ok;
    }

    RDReportDefinition& m_report;
    CSArchive& m_archive;
    std::uint16_t m_version = 0;
};

Status RDReportDefinition::serialize(CSArchive& archive)
{
    // An existing field manager means that the definition already has contents, and loading over
    // them is refused.
    if (archive.isStoring() || m_fieldManager)
        return Status::notSupported;
    // A document set earlier is kept; the archive's is taken only when there is none. It must be
    // in place before reading, since parts of the load ask whether this is a subreport.
    if (!m_document)
        m_document = archive.documentAs<RDReportDocument>();
    // A named object, so that it lasts until the reader has returned; as an unnamed temporary it
    // would end before the reading began.
    const DefinitionBeingRead reading(*this);
    return LegacyDefinitionReader(*this, archive).read();
}

} // namespace zentyr
