/*
 * Turns a report's records into one nested XML document. processRecord drives the work: the first
 * position opens the document and writes the report's header, each record opens the groups that
 * begin, writes its details and closes the groups that end, and the last position writes the
 * footers and the closing tag. Areas gather their text in m_text and hand it to write() in
 * document order. A subreport runs in a job of the same class that has a parent, and writes an
 * element in place of a document. Afterwards end() flushes the data and, for the outermost job,
 * may add the schema file.
 */
#include "companions/export/xml/XmlJob.h"

#include "companions/export/common/OutputRefusal.h"
#include "companions/export/common/FormatFileName.h"
#include "companions/export/common/OptionBlockText.h"
#include "companions/export/common/StrictUtf8.h"
#include "companions/export/xml/XmlSchema.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zentyr {
namespace {

// The place of the schema's entry in m_files, by which the engine is told which of the job's files
// to open and write.
constexpr std::uint16_t schemaFile = 1;
constexpr std::uint32_t writeFromStart = 0;
/// What stands for a character that XML 1.0 cannot carry.
constexpr wchar_t replacementCharacter = 0xFFFD;

/// The name of a value's type in the schema's ValueType.
const wchar_t* typeName(const FieldRecord* field)
{
    // A column may come without a field description; it still needs a type, since the schema
    // requires the attribute. The names given here have to stay among those of the schema's
    // ValueType.
    if (!field)
        return L"other";
    switch (static_cast<ExportValueType>(field->valueType)) {
    case ExportValueType::int8:
    case ExportValueType::uint8:
    case ExportValueType::int16:
    case ExportValueType::uint16:
    case ExportValueType::int32:
    case ExportValueType::uint32:
    case ExportValueType::number: return L"number";
    case ExportValueType::currency: return L"currency";
    case ExportValueType::boolean: return L"boolean";
    case ExportValueType::date: return L"date";
    case ExportValueType::time: return L"time";
    case ExportValueType::dateTime: return L"dateTime";
    case ExportValueType::string:
    case ExportValueType::memo: return L"string";
    }
    // Reached by a type number that has no case above, so that an unknown type is still written
    // with a name the schema knows.
    return L"other";
}

/// Whether XML 1.0 can carry the UTF-16 unit; surrogates are judged in pairs by the caller.
bool isXmlCharacter(wchar_t character)
{
    if (character < 0x20)
        return character == L'\t' || character == L'\n' || character == L'\r';
    return character != 0xFFFE && character != 0xFFFF;
}

bool isHighSurrogate(wchar_t character)
{
    return character >= 0xD800 && character <= 0xDBFF;
}

bool isLowSurrogate(wchar_t character)
{
    return character >= 0xDC00 && character <= 0xDFFF;
}

} // namespace

// Settles the options first, then the file names, then the list of files, since each step reads
// what the one before it left.
XmlJob::XmlJob(const ExportXmlOptions* options, const ReportRecord* report) : RecordFormatJob(report, L"xml")
{
    // Set before the block is looked at, so that a null block or one of another size leaves
    // several files allowed.
    m_options.allowMultipleFiles = 1;
    // The size must match exactly before the other members are read, as a block of another size
    // may lay them out differently.
    if (options && options->size == sizeof(ExportXmlOptions)) {
        m_options = *options;
        if (options->fileName)
            m_fileName = options->fileName;
    }
    // The copied options still point at the caller's text. They are turned to the job's own copy
    // here, so the block may go once the constructor returns.
    m_options.fileName = m_fileName.c_str();
    m_dataFile.extension = L"xml";
    m_schemaFile.extension = L"xsd";
    // The XML file name names the document where a destination names its files (a mail's attachment), and the
    // schema after it; only its name counts, never its folder. Without one both follow the destination's names.
    m_dataName = fileNamePart(m_fileName);
    // Derived from the data's name, which must therefore be set first. The file entries below keep
    // bare pointers into both strings, so neither string may change while the entries are in use.
    m_schemaName = besideName(m_dataName, L"xsd");
    if (!m_dataName.empty())
        m_dataFile.texts[ownFileNameText] = m_dataName.c_str();
    if (!m_schemaName.empty())
        m_schemaFile.texts[ownFileNameText] = m_schemaName.c_str();
    // A count of 1 hides the schema's entry, though m_files still holds it. end() reads the same
    // count to decide whether to write the schema, so the files announced and the files written
    // agree.
    m_information.count = m_options.allowMultipleFiles ? 2 : 1;
    m_information.entries = m_files;
}

// A subreport's job shares the outer job's options by copy and starts its own record number and
// open groups from zero. It announces one file and gives it no names of its own.
XmlJob::XmlJob(const XmlJob& outer, const ReportRecord* subreport, const wchar_t* name)
    : RecordFormatJob(subreport, L"xml"),
      m_options(outer.m_options),
      m_fileName(outer.m_fileName),
      m_subreportName(name ? name : L"")
{
    // The copied options point into the outer job's string; this job must point to its own.
    m_options.fileName = m_fileName.c_str();
    m_information.count = 1;
    m_information.entries = m_files;
}

std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> XmlJob::encodeOptions() const
{
    // The block holds its file name, for a caller may keep it after the job has gone (a prompted export runs the
    // options that the dialog chose in a job of its own).
    return {blockWithText(m_fileName.c_str(), m_fileName.size(), m_options),
            [](ExportOptionBlock* b) { ::operator delete(b); }};
}

std::unique_ptr<RecordFormatJob> XmlJob::subreportJob(const SubreportRecord& subreport, const ObjectRecord& object)
{
    // The constructor for subreports is private, which std::make_unique could not reach, so the
    // job is made with new and owned at once.
    return std::unique_ptr<RecordFormatJob>(new XmlJob(*this, subreport.report, object.name));
}

// Works one UTF-16 unit at a time and appends, so what `out` already holds stays. For example, a<b
// becomes a&lt;b in both modes, while a double quote changes only in an attribute.
void XmlJob::appendEscaped(std::wstring_view text, bool attribute, std::wstring& out)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        const wchar_t character = text[at];
        // A proper pair is copied whole and the index steps over its second half. The length is
        // tested before the next unit is read, so a high surrogate at the very end falls through
        // to the replacement below.
        if (isHighSurrogate(character) && at + 1 < text.size() && isLowSurrogate(text[at + 1])) {
            out += character;
            out += text[++at];
            continue;
        }
        // Half a pair stands for no character, so each stray half becomes one replacement
        // character and the text keeps its length in units.
        if (isHighSurrogate(character) || isLowSurrogate(character) || !isXmlCharacter(character)) {
            out += replacementCharacter;
            continue;
        }
        switch (character) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        // Escaped in content too, because XML does not allow the sequence ]]> to stand in
        // character data.
        case L'>': out += L"&gt;"; break;
        // A reader normalises a carriage return away, and in an attribute a tab and a line feed too, unless they
        // come as references.
        case L'\r': out += L"&#13;"; break;
        // The attributes are written between double quotes, so a double quote inside one would end
        // it early. An apostrophe needs no escape for the same reason.
        case L'"': out += attribute ? L"&quot;" : L"\""; break;
        case L'\t': out += attribute ? L"&#9;" : L"\t"; break;
        case L'\n': out += attribute ? L"&#10;" : L"\n"; break;
        default: out += character;
        }
    }
}

// Every kind without a case of its own counts as a report footer. processRecord relies on this for
// firstReportFooter, which shares the element name with reportFooter.
const wchar_t* XmlJob::elementOf(const AreaPairRecord& area)
{
    switch (static_cast<ExportBandKind>(area.bandKind)) {
    case ExportBandKind::reportHeader: return L"ReportHeader";
    case ExportBandKind::groupHeader: return L"GroupHeader";
    case ExportBandKind::groupFooter: return L"GroupFooter";
    case ExportBandKind::details: return L"Details";
    default: return L"ReportFooter";
    }
}

// Writes one element in one of three forms: a page count, a plain value, or an empty element
// marked as null. A failure returns before anything of the field is added to m_text.
ExportResult XmlJob::writeField(const RecordColumn& column)
{
    const void* value = nullptr;
    // The buffer is shared by all fields of the job, so the text of the field before must go
    // first.
    m_value.clear();
    // The optional says whether the field shows a page count at all, and the bool inside only
    // which sort is meant. The test below is for presence, so a held false still takes the page
    // count's way.
    const std::optional<bool> pageCount = showsPageCount(*column.field);
    if (pageCount) {
        // The records have no pages: they are one page of one.
        if (const ExportResult result = pageCountText(*column.field, *pageCount, 1, 1, false, m_value);
            result != ExportResult::ok)
            return result;
    } else {
        if (engine().getFieldValue(engine().context, column.field, &value, nullptr) != 0)
            return fail(L"The server could not give the value of a field.");
        // Without a field description the value cannot be turned into text. The element then comes
        // out empty with the type other, but not marked as null.
        if (value && column.field->field)
            plainValueText(*column.field->field, value, m_value);
    }
    const FieldRecord* field = column.field->field;
    m_text += L"<Field Name=\"";
    appendEscaped(field && field->name ? field->name : L"", true, m_text);
    m_text += L"\" Type=\"";
    m_text += typeName(field);
    // Keeps a missing value apart from an empty one: no value gives Null="true", while an empty
    // string gives an element with nothing in it. A page count never has a `value`, so it is
    // tested for separately.
    if (!pageCount && !value) {
        m_text += L"\" Null=\"true\"/>\n";
        return ExportResult::ok;
    }
    m_text += L"\">";
    appendEscaped(m_value, false, m_text);
    m_text += L"</Field>\n";
    return ExportResult::ok;
}

ExportResult XmlJob::writeFields(const std::vector<RecordColumn>& columns)
{
    // A field that the report suppresses at this record, or whose section it suppresses, is left out.
    const SectionRecord* section = nullptr;
    bool sectionShown = true;
    for (const RecordColumn& column : columns) {
        // Asks about a section only when it differs from the column before, so neighbouring
        // columns of one section share the answer. Columns without a section count as shown.
        if (column.section != section) {
            section = column.section;
            sectionShown = !section || isSectionShown(*section);
        }
        if (!sectionShown || !isObjectShown(*column.object))
            continue;
        if (const ExportResult result = writeField(column); result != ExportResult::ok)
            return result;
    }
    return ExportResult::ok;
}

ExportResult XmlJob::writeGrids(const SectionRecord& section)
{
    // Values plain, as the fields give theirs.
    const auto plain = [](const FieldRecord&) { return false; };
    // m_text may still hold the area's opening tag and fields. The first grid is appended to them,
    // so one write carries all of it in the right order.
    return forEachShownGrid(section, plain, [this](const ObjectRecord& object, const GridLines& lines) {
        m_text += L"<CrossTab Name=\"";
        appendEscaped(object.name ? object.name : L"", true, m_text);
        m_text += L"\">\n";
        for (const std::vector<std::wstring>& line : lines) {
            m_text += L"<Row>";
            for (const std::wstring& cell : line) {
                // An empty cell still gives its element, otherwise the cells after it would slip
                // one column to the left.
                if (cell.empty()) {
                    m_text += L"<Cell/>";
                    continue;
                }
                m_text += L"<Cell>";
                appendEscaped(cell, false, m_text);
                m_text += L"</Cell>";
            }
            m_text += L"</Row>\n";
        }
        m_text += L"</CrossTab>\n";
        // A grid of many lines goes out as it is made.
        return write(std::exchange(m_text, {}));
    });
}

// Takes one of two ways. An area without subreports is entered, written and left as a whole; one
// with subreports goes section by section. When it succeeds, m_text is empty again, which
// processRecord counts on when it writes group tags directly.
ExportResult XmlJob::writeArea(const AreaPairRecord& area)
{
    const bool isDetails = area.bandKind == static_cast<std::uint16_t>(ExportBandKind::details);
    const auto open = [&] {
        m_text += L'<';
        m_text += elementOf(area);
        if (isDetails)
            m_text += L" Record=\"" + std::to_wstring(m_recordNumber) + L"\"";
        m_text += L">\n";
    };
    const auto close = [&] {
        m_text += L"</";
        m_text += elementOf(area);
        m_text += L">\n";
    };
    if (!holdsSubreports(area)) {
        // An area that shows no field and no cross-tab gives no element, but a record always gives its own.
        const std::vector<RecordColumn>& columns = columnsOf(area);
        const bool grids = holdsGrids(area);
        // Returns before enterArea, so there is nothing to leave on this path.
        if (columns.empty() && !grids && !isDetails)
            return ExportResult::ok;
        if (const ExportResult entered = enterArea(area); entered != ExportResult::ok)
            return entered;
        // Errors are kept here and not returned at once, so that leaveArea matches enterArea when
        // a field or a grid fails too.
        ExportResult result = ExportResult::ok;
        // An area hidden for drill-down is left out, as the pages of the view leave it out.
        if (isAreaShown(area) && isAreaShownWithoutDrillDown(area)) {
            open();
            result = writeFields(columns);
            // The sections are walked only when the area holds grids. After a failure the test on
            // `result` lets the remaining sections pass without writing.
            for (std::uint16_t index = 0; grids && area.sections && index < area.sectionCount; ++index)
                if (const SectionRecord* section = area.sections[index];
                    result == ExportResult::ok && section && isSectionShown(*section))
                    result = writeGrids(*section);
            close();
        }
        leaveArea();
        if (result != ExportResult::ok)
            return result;
        return write(std::exchange(m_text, {}));
    }
    // Each section on its own, so that a subreport's records come after the fields above it.
    bool opened = false;
    const auto writeSection = [&](const SectionRecord& section) {
        if (!isAreaShownWithoutDrillDown(area))
            return ExportResult::ok;
        // The first section to come here opens the element and the later ones add to it. If none
        // comes, `opened` stays false and no closing tag is written either.
        if (!opened)
            open();
        opened = true;
        std::vector<RecordColumn> columns;
        appendColumns(section, columns);
        ExportResult written = writeFields(columns);
        if (written == ExportResult::ok)
            written = writeGrids(section);
        // A subreport's job gathers text in an m_text of its own, so whatever this job still held
        // back would land behind the subreport's element.
        if (written == ExportResult::ok)
            written = write(std::exchange(m_text, {}));
        return written == ExportResult::ok ? exportSubreports(section) : written;
    };
    if (const ExportResult result = forEachShownSection(area, writeSection); result != ExportResult::ok)
        return result;
    if (opened)
        close();
    return write(std::exchange(m_text, {}));
}

ExportResult XmlJob::openDocument()
{
    m_started = true;
    // A subreport's text lands inside the outer document, where a second XML declaration would not
    // be well-formed, so it opens an element under the object's name.
    if (parent()) {
        m_text = L"<Subreport Name=\"";
        appendEscaped(m_subreportName, true, m_text);
        m_text += L"\">\n";
    } else {
        m_text = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report>\n";
    }
    return write(std::exchange(m_text, {}));
}

ExportResult XmlJob::writeAreasOfKind(ExportBandKind kind, std::uint16_t groupNumber)
{
    for (const AreaPairRecord* area : areasOfKind(kind)) {
        // Only for these two kinds is groupOrDetail read as a group. An area without a group is
        // passed over, and the other kinds ignore `groupNumber`.
        if (kind == ExportBandKind::groupHeader || kind == ExportBandKind::groupFooter) {
            const auto* group = static_cast<const GroupRecord*>(area->groupOrDetail);
            if (!group || group->groupNumber != groupNumber)
                continue;
        }
        if (const ExportResult result = writeArea(*area); result != ExportResult::ok)
            return result;
    }
    return ExportResult::ok;
}

// Expects positions in report order, ending with one marked lastRecord. A position need not stand
// at a record: it then only opens or closes the document, so a report without records still gives
// a whole one.
ExportResult XmlJob::processRecord(const ExportRecordPosition& position)
{
    if (m_closed)
        return fail(L"The XML document was already closed by the report's last record.");
    if (!m_started) {
        if (const ExportResult opened = openDocument(); opened != ExportResult::ok)
            return opened;
        if (const ExportResult result = writeAreasOfKind(ExportBandKind::reportHeader); result != ExportResult::ok)
            return result;
    }
    const std::uint16_t levels = report() ? report()->groupLevels : 0;
    if (isAtRecord(position)) {
        // Counted up before the details are written, so the first record is number 1; the schema
        // asks for a positive number.
        ++m_recordNumber;
        // A change at a level opens the groups from that level to the innermost one, and an end closes them from
        // the innermost one out; a group's element holds its header, its records and its footer.
        const std::uint16_t beginning = std::min(position.levelsBeginning, levels);
        // With 3 levels and 2 beginning, the loop starts at 3 - 2 + 1 = 2 and opens groups 2 and
        // 3. With none beginning it starts at 4 and does nothing.
        for (std::uint16_t level = levels - beginning + 1; level <= levels; ++level) {
            if (const ExportResult result = write(L"<Group Level=\"" + std::to_wstring(level) + L"\">\n");
                result != ExportResult::ok)
                return result;
            // Raised as soon as the tag is out, so the count is that of the <Group> elements still
            // to be closed.
            ++m_openGroups;
            if (const ExportResult result = writeAreasOfKind(ExportBandKind::groupHeader, level);
                result != ExportResult::ok)
                return result;
        }
        if (const ExportResult result = writeAreasOfKind(ExportBandKind::details); result != ExportResult::ok)
            return result;
        // Limited by the levels of the report and by the groups really open, so there can be no
        // closing tag without its opening one.
        const std::uint16_t ending = std::min<std::uint16_t>(std::min(position.levelsEnding, levels), m_openGroups);
        // With 3 levels and 2 ending, the footers come for level 3, then 2, and stop at 1. Each
        // footer goes before its closing tag, as it belongs inside the group.
        for (std::uint16_t level = levels; level > levels - ending; --level) {
            if (const ExportResult result = writeAreasOfKind(ExportBandKind::groupFooter, level);
                result != ExportResult::ok)
                return result;
            --m_openGroups;
            if (const ExportResult result = write(L"</Group>\n"); result != ExportResult::ok)
                return result;
        }
    }
    if (!position.lastRecord)
        return ExportResult::ok;
    // Groups that the last position did not end are closed here without footers, for the report's
    // footer must stand outside every group.
    for (; m_openGroups > 0; --m_openGroups)
        if (const ExportResult result = write(L"</Group>\n"); result != ExportResult::ok)
            return result;
    for (const ExportBandKind kind : {ExportBandKind::reportFooter, ExportBandKind::firstReportFooter})
        if (const ExportResult result = writeAreasOfKind(kind); result != ExportResult::ok)
            return result;
    m_closed = true;
    // Must choose as openDocument did, so that the closing tag fits the opening one.
    return write(parent() ? L"</Subreport>\n" : L"</Report>\n");
}

ExportResult XmlJob::end()
{
    // Only the outermost job must have seen its last record. A subreport's job passes this test
    // whether or not its document was closed.
    if (!parent() && !m_closed)
        return fail(L"The report's records ended before its last record was given: the XML document is not whole.");
    // The data is finished first; if that fails, no schema is written beside it.
    if (const ExportResult flushed = RecordFormatJob::end(); flushed != ExportResult::ok)
        return flushed;
    return m_information.count > 1 && !parent() ? writeSchemaFile() : ExportResult::ok;
}

ExportResult XmlJob::writeSchemaFile()
{
    std::uint32_t granted = 0;
    if (const std::int32_t answer = engine().openOutput(engine().context, schemaFile, writeFromStart, &granted))
        return fail(outputRefusalText(answer, L"The schema's file cannot be opened."));
    // The schema is already bytes in UTF-8, so it goes to the engine as it stands and not through
    // write(), which takes the wide text of the data.
    const std::string_view schema = xmlExportSchema();
    if (const std::int32_t answer = engine().writeOutput(engine().context, schemaFile, schema.data(),
                                                         static_cast<std::uint32_t>(schema.size())))
        return fail(outputRefusalText(answer, L"The schema's file cannot be written."));
    return ExportResult::ok;
}

} // namespace zentyr
