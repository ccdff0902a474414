// XmlJob writes the records and groups of a report as one XML document of our own form, whose schema is
// docs/xml-export.xsd (XmlSchema.h holds the same text, which the module writes beside the data when it may write
// several files). The XML file name of the block names the document where the destination names files, and the
// schema after it (FormatFileName.h): orders.xml and orders.xsd. The document nests as the report does:
//
//     <Report>
//       <ReportHeader><Field Name="..." Type="string">...</Field></ReportHeader>
//       <Group Level="1">
//         <GroupHeader>...</GroupHeader>
//         <Details Record="1"><Field .../></Details>
//         <GroupFooter>...</GroupFooter>
//       </Group>
//       <ReportFooter>...</ReportFooter>
//     </Report>
//
// A field's value is written plain (numbers in full with a point, dates as year-month-day, times as
// hours:minutes:seconds), with its type; a field without a value is empty and says Null="true". What the report
// suppresses at a record is left out: the field, the area's element. A subreport's records come where it stands, as a
// <Subreport> element of the same content. A cross-tab or OLAP grid comes in its area as a <CrossTab> of <Row>s of
// <Cell>s, its lines as the record road reads them: the column headings first, then each row with its headings, the
// values plain. Text is escaped, and the characters that XML 1.0 cannot carry (control
// characters other than tab, line feed and carriage return, and the two non-characters at the end of the basic plane)
// are written as U+FFFD, so that the document is always well-formed.
#pragma once

#include "companions/export/common/RecordFormatJob.h"
#include "interfaces/ExportOptionBlocks.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class XmlJob final : public RecordFormatJob
{
public:
    /// Null options, or a block of another size, take the defaults: several files allowed, no file name.
    XmlJob(const ExportXmlOptions* options, const ReportRecord* report);

    /// The data, and the schema as a second file when several files are allowed.
    const ExportFormatJobInformation& jobInformation() const override { return m_information; }
    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const override;
    ExportResult processRecord(const ExportRecordPosition& position) override;
    ExportResult end() override;

    /// Appends `text` to `out` as element content or as an attribute's value (which escapes quotes and line ends too).
    static void appendEscaped(std::wstring_view text, bool attribute, std::wstring& out);

protected:
    std::unique_ptr<RecordFormatJob> subreportJob(const SubreportRecord& subreport,
                                                  const ObjectRecord& object) override;

private:
    /// The job of a subreport that `object` places, under the name of the object.
    XmlJob(const XmlJob& outer, const ReportRecord* subreport, const wchar_t* name);
    ExportResult writeArea(const AreaPairRecord& area);
    /// The areas of a kind, of group `groupNumber` for a group's header or footer.
    ExportResult writeAreasOfKind(ExportBandKind kind, std::uint16_t groupNumber = 0);
    ExportResult writeFields(const std::vector<RecordColumn>& columns);
    ExportResult writeField(const RecordColumn& column);
    /// The cross-tabs and OLAP grids of a section that has been entered, each a <CrossTab> of its lines.
    ExportResult writeGrids(const SectionRecord& section);
    ExportResult openDocument();
    /// Writes the schema as the job's second file.
    ExportResult writeSchemaFile();
    static const wchar_t* elementOf(const AreaPairRecord& area);

    ExportXmlOptions m_options;
    std::wstring m_fileName;
    /// The names that the block's file name gives the document and its schema.
    std::wstring m_dataName;
    std::wstring m_schemaName;
    std::wstring m_subreportName;
    std::wstring m_text;
    std::wstring m_value;
    ExportFormatJobEntry m_dataFile;
    ExportFormatJobEntry m_schemaFile;
    const ExportFormatJobEntry* m_files[2] = {&m_dataFile, &m_schemaFile};
    ExportFormatJobInformation m_information;
    std::uint32_t m_recordNumber = 0;
    std::uint16_t m_openGroups = 0;
    bool m_started = false;
    bool m_closed = false;
};

} // namespace zentyr
