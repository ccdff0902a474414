// RDLegacyReportReader builds a current report definition from the records of a report of version 4 and earlier,
// which it reads once, in their fixed order: the header, the title and comments, the selection formulas, the database
// block, the page setup, and then the fields, sections and objects. One reader serves one load; the definition and
// all that is built into it belong to the document from the moment they are made, so a failed load leaves a partly
// built definition that the document discards as for any failed open. Nothing is written in this form: the next save
// writes the current one.
//
//     RDLegacyReportReader reader(document, storage);
//     RETURN_IF_ERROR(reader.read(file, totalLength, discardSavedData));
#pragma once

#include "document/legacy/LegacyReportHeader.h"
#include "framework/ComPtr.h"
#include "pages/printers/PageMargins.h"
#include "pages/printers/Printer.h"
#include "support/Status.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <objidl.h>

namespace zentyr {

class CSTLVFile;
class DSLegacySavedRecords;
class LegacySectionConverter;
class RDAreaPair;
class RDChartObject;
class RDFieldDefinition;
class RDReportDocument;

class RDLegacyReportReader
{
public:
    /// The storage, when the records fill a stream of a compound file, holds the sub-storages of the OLE objects.
    RDLegacyReportReader(RDReportDocument& document, IStorage* storage);
    ~RDLegacyReportReader();

    Status read(CSTLVFile& file, std::uint32_t totalLength, bool discardSavedData);

    /// A reference header and the record that names the field. `field` stays null for one that names none; a name
    /// alone is handed back in `name`.
    Status readFieldReference(CSTLVFile& file, RDFieldDefinition*& field, std::wstring& name);

    /// A BLOB picture's database field: one record read as a database field whatever its tag (a prefixed one's name
    /// starts 8 bytes in), with its place in the saved records from the picture's header.
    Status readBlobFieldRecord(CSTLVFile& file, std::uint16_t firstColumn, std::uint16_t secondColumn,
                               RDFieldDefinition*& field);

    /// From the cross-tab's record to the end of the sections (LegacyCrossTabs.h).
    bool convertingCrossTab() const;
    /// The charts converted so far, which are finished once the whole report is read.
    void addConvertedChart(RDChartObject& chart) { m_charts.push_back(&chart); }
    const std::vector<RDChartObject*>& convertedCharts() const { return m_charts; }

    const LegacyReportHeader& header() const { return m_header; }
    /// Null for records that do not lie in a compound file.
    IStorage* storage() const { return m_storage.get(); }
    std::uint16_t formulaCount() const { return m_formulaCount; }
    bool hasSavedData() const { return m_hasSavedData; }
    /// The saved records that were read, for the document's data sources; null when there are none.
    std::unique_ptr<DSLegacySavedRecords> takeSavedRecords();

private:
    Status readSummary(CSTLVFile& file);
    Status readSelectionFormulas(CSTLVFile& file);
    Status readDatabase(CSTLVFile& file);
    Status readPageSetup(CSTLVFile& file);
    /// The definition as a new report with the read printer, selection formulas and an area pair for each group,
    /// once the rest of the file can hold the records of as many groups as the header gives.
    Status setUpDefinition(CSTLVFile& file);
    Status checkFileHoldsGroups(CSTLVFile& file) const;
    Status readFormulaDefinitions(CSTLVFile& file);
    Status readParameterFields(CSTLVFile& file, std::uint16_t count);
    /// Into the record sort fields, or the group sort fields.
    Status readSortFields(CSTLVFile& file, std::uint16_t count, bool groupSorts);
    /// The references are read for the fields they make; what they give is dropped, and one that fails is passed over.
    Status readFieldReferenceList(CSTLVFile& file, std::uint16_t count);
    Status readDatabaseFieldReference(std::span<const std::uint8_t> text, RDFieldDefinition*& field);
    /// A database field's record of either tag, and its place in the saved records.
    Status readDatabaseFieldRecord(std::uint16_t tag, std::span<const std::uint8_t> data, std::uint16_t firstColumn,
                                   std::uint16_t secondColumn, RDFieldDefinition*& field);
    Status readParameterReference(std::span<const std::uint8_t> data, RDFieldDefinition*& field);
    /// A summary record, and the reference of the summarised field that follows it.
    Status readSummaryReference(CSTLVFile& file, std::span<const std::uint8_t> data, RDFieldDefinition*& field);
    Status readGroupNameReference(std::span<const std::uint8_t> data, RDFieldDefinition*& field);
    /// The pair of a header or footer number, the details' of the details, the report pair of both report footers;
    /// null for a number that names no place.
    RDAreaPair* getAreaPairForLegacySection(std::uint16_t number) const;
    /// The sections and groups, then the lines and boxes drawn across them.
    Status readLayout(CSTLVFile& file);
    /// What may follow the objects: the report kind layout and the two lists of field references.
    Status readTrailingRecords(CSTLVFile& file);
    /// Each converted chart takes its place's groups and the summary that it named.
    Status finishCharts();
    /// The group sort fields in the order of their groups; those of no group go.
    void reorderGroupSortFields();
    /// The streams of the saved records, expanded into temporary files that the saved records take over.
    Status readSavedRecords(CSTLVFile& file);
    /// A field's place in the saved records, from its reference header.
    Status addSavedRecordsSlot(RDFieldDefinition& field, std::uint16_t firstColumn, std::uint16_t secondColumn,
                               bool formula);

    RDReportDocument& m_document;
    ComPtr<IStorage> m_storage;
    LegacyReportHeader m_header;
    bool m_hasSavedData = false;
    std::unique_ptr<Printer> m_printer;
    PageMargins m_margins;
    std::wstring m_recordSelection;
    std::wstring m_groupSelection;
    /// The number of formula definitions that the file counts.
    std::uint16_t m_formulaCount = 0;
    /// Summaries name their summarised field by a reference nested in theirs.
    static constexpr int maximumReferenceDepth = 8;
    int m_referenceDepth = 0;
    std::unique_ptr<LegacySectionConverter> m_sections;
    std::unique_ptr<DSLegacySavedRecords> m_savedRecords;
    std::vector<RDChartObject*> m_charts;
};

} // namespace zentyr
