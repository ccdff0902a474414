/*
 * Collects what one page refers to and then writes the page as tagged records. While the page is
 * collected, the registration methods give each resource, object, section, picture and nested page
 * a 16-bit index; the write methods then emit the tables, and other records name the entries by
 * those indexes. writeResourceTables and writeGroupPaths also fold equal entries together and
 * renumber them, so such an index is final only after they have run. The tables hold plain
 * pointers to what was registered, which must therefore live until the page is written.
 */
#include "pages/pagefile/EpfPageWriter.h"

#include "pages/pagefile/PageFileMessages.h"
#include "formats/field/RDFieldFormatInstance.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSMemFile.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

namespace zentyr {
namespace {

// What every page starts from: the plain picture form, typed values of fields off and hidden fields off but complex
// formatting allowed, and only the string kind of field formats but the texts of formats registered.
constexpr std::uint32_t initialValueFormat = 4;
constexpr std::uint32_t initialFieldFormatDetail = 2;

// Record 82's scale: a report definition's scale mode 0 and 1, or the plain 100 without one.
constexpr std::uint16_t plainScale = 100;
constexpr std::uint16_t scaleModeZero = 65535;
constexpr std::uint16_t scaleModeOne = 65534;

constexpr RecordType marker(EpfTag tag)
{
    return {
        .tag = static_cast<std::uint16_t>(tag), .version = EpfPageWriter::recordVersion, .width = LengthWidth::none};
}

constexpr RecordType record(EpfTag tag, LengthWidth width)
{
    return {.tag = static_cast<std::uint16_t>(tag), .version = EpfPageWriter::recordVersion, .width = width};
}

// Narrows a position to the page file's 16-bit index. A position at or past `absent` becomes
// `absent` instead of wrapping round to the number of some other entry.
std::uint16_t tableIndex(std::size_t position)
{
    return position < PageTables::absent ? static_cast<std::uint16_t>(position) : PageTables::absent;
}

// The numbers 2, 1 and 3 become 2-1-3. An empty path gives an empty text.
std::wstring joinedPath(const std::vector<std::uint32_t>& path)
{
    std::wstring text;
    for (const std::uint32_t number : path) {
        if (!text.empty())
            text += L'-';
        text += std::to_wstring(number);
    }
    return text;
}

// Puts `code` on top of the failure that caused it. A success passes through unchanged, so callers
// can wrap a call without testing it first.
Status wrap(Status status, Status code)
{
    return succeeded(status) ? status : reportError(code, status);
}

} // namespace

// Null when the writer itself cannot be allocated, so the caller has to check. The first options
// go through setOption rather than straight into m_options, so that the stream's string form is
// set along with them.
std::unique_ptr<EpfPageWriter> EpfPageWriter::create(CSFileBase& file)
{
    auto writer = std::unique_ptr<EpfPageWriter>(new (std::nothrow) EpfPageWriter(file));
    if (writer) {
        writer->setOption(EpfOption::imageType, EpfOptions::imageTypeDefault);
        writer->setOption(EpfOption::valueFormat, initialValueFormat);
        writer->setOption(EpfOption::fieldFormatDetail, initialFieldFormatDetail);
    }
    return writer;
}

EpfPageWriter::EpfPageWriter(CSFileBase& file) : m_stream(file, recordVersion)
{
    m_stream.setDocument(this);
}

EpfPageWriter::~EpfPageWriter()
{
    // Members are destroyed after this body, so the stream still exists here. Taking the pointer
    // back keeps it from referring to a writer that is already half gone.
    m_stream.setDocument(nullptr);
}

void EpfPageWriter::setOption(EpfOption id, std::uint32_t value)
{
    m_options.set(id, value);
    // The stream has its own copy of the string form, which has to follow each change of the
    // options; otherwise strings would go out in the form of the earlier ones.
    m_stream.options().prefixedStrings = usesLengthPrefixes();
}

void EpfPageWriter::mergeOptions(const EpfOptions& options)
{
    // Merging replaces whole values and does not join bits: a job that sets valueFormat to 1 puts
    // 1 in the place of the initial 4, and complexFormatting is then off.
    m_options.merge(options);
    m_stream.options().prefixedStrings = usesLengthPrefixes();
}

// Registration

template <class Resource>
void EpfPageWriter::add(Table<Resource>& table, const Resource* item)
{
    // A null item, one that the table already has and one that comes when the table is full are
    // left out silently; the last of these later looks up as `absent`. The limit keeps each index
    // given out below `absent`. Items are told apart by address here, so equal items at two
    // addresses take two places until merge folds them.
    if (!item || table.indexes.contains(item) || table.items.size() >= absent)
        return;
    table.indexes.emplace(item, static_cast<std::uint16_t>(table.items.size()));
    table.items.push_back(item);
}

template <class Resource>
std::uint16_t EpfPageWriter::indexIn(const Table<Resource>& table, const Resource* item)
{
    // An item that was not registered, or did not fit, has no entry; the caller gets `absent` and
    // no error.
    const auto found = table.indexes.find(item);
    return found == table.indexes.end() ? absent : found->second;
}

// Walks the items in registration order: one equal to an item already kept maps to that item's index.
template <class Resource, class Same>
void EpfPageWriter::merge(Table<Resource>& table, Same same)
{
    // Items A, B and C, where C equals A, end as the list A, B with the indexes A 0, B 1 and C 0.
    // The dropped C keeps its entry in `indexes`, so a record that refers to C still finds a
    // number. Indexes read before the merge may be out of date after it.
    std::vector<const Resource*> kept;
    for (const Resource* item : table.items) {
        const auto equal = std::ranges::find_if(kept, [&](const Resource* other) { return same(*item, *other); });
        // When nothing equal was kept, `equal` is the end of the list, and its distance from the
        // start is the place that push_back then gives the item. The push has to come last, since
        // it may invalidate `equal`.
        table.indexes[item] = static_cast<std::uint16_t>(equal - kept.begin());
        if (equal == kept.end())
            kept.push_back(item);
    }
    table.items = std::move(kept);
}

void EpfPageWriter::addFontColour(const RDFontColourInstance* fontColour)
{
    add(m_fonts, fontColour);
}

void EpfPageWriter::addFieldFormat(const RDFieldFormatInstance* fieldFormat)
{
    add(m_fieldFormats, fieldFormat);
}

void EpfPageWriter::addObjectFormat(const RDReportObjectFormatInstance* objectFormat)
{
    // The class text is registered only while formatTexts is set; without it stringIndex answers
    // `absent` for the text, unless something else registered the same one.
    if (objectFormat && m_options.has(EpfOption::fieldFormatDetail, EpfFieldFormatDetail::formatTexts))
        addString(objectFormat->cssClass);
    add(m_objectFormats, objectFormat);
}

void EpfPageWriter::addBorder(const RDAdornmentTypeInstance* border)
{
    add(m_borders, border);
}

void EpfPageWriter::addSectionFormat(const RDSectionOptionsInstance* sectionFormat)
{
    if (sectionFormat && m_options.has(EpfOption::fieldFormatDetail, EpfFieldFormatDetail::formatTexts))
        addString(sectionFormat->cssClass);
    add(m_sectionFormats, sectionFormat);
}

void EpfPageWriter::addString(std::wstring_view text)
{
    if (m_strings.size() >= absent)
        return;
    // Strings are told apart by content. For a text that is already there emplace changes nothing,
    // so its first index stands and the list does not get it twice. The index is taken from the
    // list's size before the push, which keeps map and list numbered alike.
    const auto [place, added] = m_stringIndexes.emplace(std::wstring(text), tableIndex(m_strings.size()));
    if (added)
        m_strings.push_back(place->first);
}

void EpfPageWriter::setReportDefinition(const RDReportDefinition* report)
{
    // The first definition given stays; a later one, or null, is ignored. Its group is made at
    // once, so that pageGroup finds one even when the page registers no object or picture.
    if (!m_report && report) {
        m_report = report;
        groupOf(report);
    }
}

// Null is a key like any other here: objects and pictures without a definition share one group.
// Use this for registration only, since it appends a group when none is found; lookups go through
// findGroup, which adds nothing.
EpfPageWriter::DefinitionGroup& EpfPageWriter::groupOf(const RDReportDefinition* report)
{
    const auto found = std::ranges::find(m_groups, report, &DefinitionGroup::report);
    if (found != m_groups.end())
        return *found;
    m_groups.push_back({.report = report});
    return m_groups.back();
}

const EpfPageWriter::DefinitionGroup* EpfPageWriter::findGroup(const RDReportDefinition* report) const
{
    const auto found = std::ranges::find(m_groups, report, &DefinitionGroup::report);
    return found != m_groups.end() ? &*found : nullptr;
}

const EpfPageWriter::DefinitionGroup* EpfPageWriter::pageGroup() const
{
    // Without a definition of its own the page is that of whatever registered first.
    if (m_report)
        return findGroup(m_report);
    return m_groups.empty() ? nullptr : &m_groups.front();
}

// Lists each definition once, in the order of the nested pages; pages whose document is not loaded
// come under null. A definition's place in this list plus one is its number both in
// writeNestedPages and in writeClosingRecords, so no nested page may be registered between those
// two calls, or the picture groups would no longer match the subreports.
std::vector<const RDReportDefinition*> EpfPageWriter::nestedPageDefinitions() const
{
    std::vector<const RDReportDefinition*> reports;
    for (const EpfNestedPage* page : m_nestedPages) {
        const RDReportDocument* document = page->nestedPageDocument();
        const RDReportDefinition* report = document ? document->getReportDefinition() : nullptr;
        if (std::ranges::find(reports, report) == reports.end())
            reports.push_back(report);
    }
    return reports;
}

void EpfPageWriter::addDefinitionObject(RDReportObject* object)
{
    if (!object)
        return;
    // Objects are numbered inside the group of their own report definition, so objects of two
    // reports can have the same index. The number has a meaning only together with the group's
    // definition records.
    DefinitionGroup& group = groupOf(object->getReportDefinition());
    if (group.objects.size() >= absent)
        return;
    if (group.objectIndexes.try_emplace(object, tableIndex(group.objects.size())).second)
        group.objects.push_back(object);
}

void EpfPageWriter::addSection(const RDSection* section)
{
    if (!section || m_sections.size() >= absent)
        return;
    if (m_sectionIndexes.try_emplace(section, tableIndex(m_sections.size())).second)
        m_sections.push_back(section);
}

// Each call adds an entry, equal to an earlier one or not, and returns a registration number, not
// the index in the page. groupPathIndex translates it once writeGroupPaths has folded the equal
// paths; before that it answers `absent`.
std::size_t EpfPageWriter::addGroupPath(EpfGroupPath path)
{
    m_groupPaths.push_back(std::move(path));
    return m_groupPaths.size() - 1;
}

// Lookups

std::uint16_t EpfPageWriter::stringIndex(std::wstring_view text) const
{
    const auto found = m_stringIndexes.find(std::wstring(text));
    return found == m_stringIndexes.end() ? absent : found->second;
}

std::uint16_t EpfPageWriter::fontColourIndex(const RDFontColourInstance& fontColour) const
{
    return indexIn(m_fonts, &fontColour);
}

std::uint16_t EpfPageWriter::fieldFormatIndex(const RDFieldFormatInstance& fieldFormat) const
{
    return indexIn(m_fieldFormats, &fieldFormat);
}

std::uint16_t EpfPageWriter::objectFormatIndex(const RDReportObjectFormatInstance& objectFormat) const
{
    return indexIn(m_objectFormats, &objectFormat);
}

std::uint16_t EpfPageWriter::borderIndex(const RDAdornmentTypeInstance& border) const
{
    return indexIn(m_borders, &border);
}

std::uint16_t EpfPageWriter::definitionObjectIndex(const RDReportObject& object) const
{
    const DefinitionGroup* group = findGroup(object.getReportDefinition());
    if (!group)
        return absent;
    const auto found = group->objectIndexes.find(&object);
    return found == group->objectIndexes.end() ? absent : found->second;
}

std::uint16_t EpfPageWriter::sectionIndex(const RDSection& section) const
{
    const auto found = m_sectionIndexes.find(&section);
    return found == m_sectionIndexes.end() ? absent : found->second;
}

std::uint16_t EpfPageWriter::sectionFormatIndex(const RDSectionOptionsInstance& sectionFormat) const
{
    return indexIn(m_sectionFormats, &sectionFormat);
}

std::uint16_t EpfPageWriter::groupPathIndex(std::size_t registration) const
{
    return registration < m_groupPathIndexes.size() ? m_groupPathIndexes[registration] : absent;
}

// Records

Status EpfPageWriter::checkImageType() const
{
    return m_options.valueOf(EpfOption::imageType) == EpfOptions::imageTypeDefault ? Status::ok
                                                                                   : reportError(Status::notSupported);
}

Status EpfPageWriter::writeMarker(EpfTag tag, Status failure)
{
    return wrap(m_stream.writeRecord(marker(tag)), failure);
}

Status EpfPageWriter::writePageStart()
{
    // Tested before the start marker, so that a page of another image type is refused before this
    // method writes a record.
    RETURN_IF_ERROR(checkImageType());
    m_wholePage = true;
    return writeMarker(EpfTag::startOfPage, PageFileError::documentPart);
}

Status EpfPageWriter::writeResourceTables()
{
    // Strings were made unique as they came in and are not renumbered here, so their table can go
    // out at once. The tables that merge folds are folded just before their own records are
    // written.
    for (const std::wstring& text : m_strings)
        RETURN_IF_ERROR(m_stream.writeRecord(record(EpfTag::string, LengthWidth::byte), text));

    // Object formats are equal when their records are: flags, alignment, rotation, text and value.
    const auto recordBytes = [this](const RDReportObjectFormatInstance& format) {
        // Writes the format to memory as the page would get it. The options and the writer as
        // document are the same as the page stream's, because a record made under other ones could
        // differ from the real record and the comparison would mean nothing. The flush moves what
        // is still buffered into the file before its bytes are read.
        CSMemFile file;
        CSRecordStream bytes(file, recordVersion);
        bytes.options() = m_stream.options();
        bytes.setDocument(this);
        const Status status = format.writeExportRecord(bytes);
        ignoreStatus(bytes.flushBuffer()); // a memory file fails only for memory, which then throws
        bytes.setDocument(nullptr);
        return succeeded(status) ? std::vector<std::byte>(file.bytes().begin(), file.bytes().end())
                                 : std::vector<std::byte>{};
    };
    // Both records are made again for each comparison, which makes this fold the dearest one: ten
    // formats that all differ take 45 comparisons and so 90 records.
    merge(m_objectFormats, [&](const auto& a, const auto& b) { return recordBytes(a) == recordBytes(b); });
    for (const RDReportObjectFormatInstance* format : m_objectFormats.items)
        RETURN_IF_ERROR(format->writeExportRecord(m_stream));

    merge(m_fonts, [](const auto& a, const auto& b) { return a == b; });
    for (const RDFontColourInstance* font : m_fonts.items)
        RETURN_IF_ERROR(font->writeExportRecord(m_stream));

    // Field formats are not folded, so equal ones at different addresses each get a record. The
    // allKinds bit decides how much each record holds.
    const ExportedKinds kinds = m_options.has(EpfOption::fieldFormatDetail, EpfFieldFormatDetail::allKinds)
                                    ? ExportedKinds::all
                                    : ExportedKinds::stringOnly;
    for (const RDFieldFormatInstance* format : m_fieldFormats.items)
        RETURN_IF_ERROR(format->writeExportRecord(m_stream, kinds));

    merge(m_borders, [](const auto& a, const auto& b) { return a == b; });
    for (const RDAdornmentTypeInstance* border : m_borders.items)
        RETURN_IF_ERROR(border->writeExportRecord(m_stream));

    merge(m_sectionFormats, [](const auto& a, const auto& b) { return a.exportsAlike(b); });
    for (const RDSectionOptionsInstance* format : m_sectionFormats.items)
        RETURN_IF_ERROR(format->writeExportRecord(m_stream));

    for (const RDGridLineFormat& format : m_gridLineFormats.formats())
        RETURN_IF_ERROR(m_stream.writeRecord(record(EpfTag::gridLineStyle, LengthWidth::byte),
                                             asCompact(static_cast<std::int16_t>(format.getStyle())),
                                             static_cast<std::uint32_t>(format.getColour())));
    return Status::ok;
}

void EpfPageWriter::addGridLineStyle(const RDGridLineFormat& format)
{
    m_gridLineFormats.add(format);
}

std::uint16_t EpfPageWriter::gridLineStyleIndex(const RDGridLineFormat& format) const
{
    const std::optional<std::size_t> found = m_gridLineFormats.find(format);
    // A style that was not added gives 0, not `absent` as the other lookups do, so a 0 alone does
    // not show that the style is in the table.
    return found ? static_cast<std::uint16_t>(*found) : 0;
}

Status EpfPageWriter::writePageHeader(const EpfDocumentPart& document)
{
    std::uint16_t scale = plainScale;
    // Without a scale mode the record carries 100. Mode 0 becomes 65535, and any other mode, not
    // just 1, becomes 65534.
    if (document.scaleMode)
        scale = *document.scaleMode == 0 ? scaleModeZero : scaleModeOne;
    const std::uint8_t flags = document.documentFormat ? 1 : 0;
    Status status = m_stream.writeRecord(record(EpfTag::documentFlags, LengthWidth::byte), flags, scale);
    // From here on each step runs only when the one before it succeeded, so the first failure
    // reaches the end unchanged and is wrapped there once.
    if (succeeded(status))
        status = m_stream.writeRecord(record(EpfTag::printer, LengthWidth::word), document.printerName,
                                      document.driverName, document.portName, document.orientation, document.paperSize,
                                      document.paperLength, document.paperWidth);
    if (succeeded(status))
        status = writeResourceTables();
    return wrap(status, PageFileError::documentPart);
}

Status EpfPageWriter::writePageDescription(const EpfPageInfo* info)
{
    if (!info)
        return Status::ok;
    const auto kind = static_cast<EpfTag>(info->recordKind);
    // Only these two kinds write a document information record. For any other kind the page header
    // below is the only record written.
    if (kind == EpfTag::documentInformationEx || kind == EpfTag::documentInformation) {
        // An unset offset is negative, which the compact form writes as 0.
        RETURN_IF_ERROR(wrap(m_stream.writeRecord(record(kind, LengthWidth::word), joinedPath(info->groupPath),
                                                  info->groupName, asCompact(info->drillDownLevel), info->reportName,
                                                  asCompactLong(info->containingPageNumber),
                                                  joinedPath(info->containingGroupPath), info->containingGroupName,
                                                  asCompactLong(info->xOffset), asCompactLong(info->yOffset)),
                             PageFileError::documentPart));
    }
    // The plain information record goes with the plain page header; every other kind, also one
    // that wrote no information record, gets the extended header.
    const EpfTag headerTag = kind == EpfTag::documentInformation ? EpfTag::pageHeader : EpfTag::pageHeaderEx;
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    // The milliseconds are added to the seconds, not placed behind them: 1000 seconds and 250
    // milliseconds give 1250. The stamp thus changes within one second, but a clock time cannot be
    // read back from it.
    const auto stamp = static_cast<std::uint32_t>(duration_cast<seconds>(now).count() + now.count() % 1000);
    return wrap(m_stream.writeRecord(record(headerTag, LengthWidth::word), asCompact(info->pageKind),
                                     asCompactLong(static_cast<std::uint32_t>(GetCurrentProcessId())), info->pageTitle,
                                     stamp),
                PageFileError::documentPart);
}

Status EpfPageWriter::writePageHeadEnd()
{
    return writeMarker(EpfTag::endOfPageHead, PageFileError::documentPart);
}

Status EpfPageWriter::writePageCounts(std::uint16_t groupCount)
{
    // Counts only the pictures of the page's own report; those of nested pages are counted in the
    // records that open their subreports. The pictures have to be registered before this call, or
    // the count falls short of what writeClosingRecords goes through.
    const DefinitionGroup* group = pageGroup();
    const auto pictures = static_cast<std::uint16_t>(group ? group->pictures.size() : 0);
    return wrap(m_stream.writeRecord(record(EpfTag::pageCounts, LengthWidth::byte), asCompact(std::uint16_t{0}),
                                     asCompact(pictures), asCompact(groupCount)),
                PageFileError::pageStructure);
}

Status EpfPageWriter::writeDefinitionObjects()
{
    return wrap(writeDefinitionGroup(pageGroup()), PageFileError::pageStructure);
}

Status EpfPageWriter::writeDefinitionGroup(const DefinitionGroup* group)
{
    // Both markers are written even when the group is missing or empty, so the list is then
    // present and empty. The objects follow in registration order, which is what their indexes
    // count.
    RETURN_IF_ERROR(m_stream.writeRecord(marker(EpfTag::startOfDefinitionObjects)));
    if (group)
        for (RDReportObject* object : group->objects)
            RETURN_IF_ERROR(object->writePageRecord(m_stream));
    return m_stream.writeRecord(marker(EpfTag::endOfDefinitionObjects));
}

Status EpfPageWriter::writeGroupPaths()
{
    // Paths are equal when they have the same group numbers at every level.
    m_groupPathTable.clear();
    // Both tables are built anew from all registrations, so a second call does not add to the
    // results of the first.
    m_groupPathIndexes.clear();
    // m_groupPathTable lists the registrations that are kept, and m_groupPathIndexes gives each
    // registration its place in that list. Paths 1-2, 3 and 1-2 give the table 0, 1 and the
    // indexes 0, 1, 0. Names play no part in the comparison, so the names written are those of the
    // first path with the same numbers.
    for (std::size_t i = 0; i < m_groupPaths.size(); ++i) {
        const auto equal = std::ranges::find_if(m_groupPathTable, [&](std::size_t kept) {
            return m_groupPaths[kept].groupNumbers == m_groupPaths[i].groupNumbers;
        });
        m_groupPathIndexes.push_back(tableIndex(equal - m_groupPathTable.begin()));
        // Once the table is full a further distinct path is not kept, and its index, taken from
        // the full table's size, has already come out as `absent`.
        if (equal == m_groupPathTable.end() && m_groupPathTable.size() < absent)
            m_groupPathTable.push_back(i);
    }

    Status status = m_stream.writeRecord(marker(EpfTag::startOfGroupPaths));
    for (const std::size_t kept : m_groupPathTable) {
        const EpfGroupPath& path = m_groupPaths[kept];
        // The record is put together piece by piece because its length depends on the path: first
        // the number of levels, then one number a level, then the two texts.
        if (succeeded(status))
            status = m_stream.beginRecord(record(EpfTag::groupPath, LengthWidth::dword));
        if (succeeded(status))
            status = m_stream.writeCompactWord(tableIndex(path.groupNumbers.size()));
        for (const std::uint32_t number : path.groupNumbers)
            if (succeeded(status))
                status = m_stream.writeCompactDWord(number);
        if (succeeded(status))
            status = m_stream.write(path.groupName, path.secondText);
        if (succeeded(status))
            status = m_stream.endRecord();
    }
    if (succeeded(status))
        status = m_stream.writeRecord(marker(EpfTag::endOfGroupPaths));
    return wrap(status, PageFileError::pageStructure);
}

Status EpfPageWriter::writeSections()
{
    Status status = m_stream.writeRecord(marker(EpfTag::startOfSections));
    for (const RDSection* section : m_sections)
        if (succeeded(status))
            status = section->writePageRecord(m_stream);
    if (succeeded(status))
        status = m_stream.writeRecord(marker(EpfTag::endOfSections));
    return wrap(status, PageFileError::pageStructure);
}

EpfPageGeometry EpfPageWriter::geometryOf(const EpfPageLayout& layout) const
{
    EpfPageGeometry geometry;
    // The page file holds no length below zero, and a reader takes the paper to be the printable size and the
    // margins: a margin below zero (an older report may give one) is written as the paper's edge, so that the page
    // keeps the size of its paper.
    const auto edge = [](std::int32_t margin) { return std::max(margin, std::int32_t{0}); };
    const std::int32_t left = edge(layout.leftMargin), top = edge(layout.topMargin);
    const std::int32_t right = edge(layout.rightMargin), bottom = edge(layout.bottomMargin);
    // With paper 12240 wide and margins of 360 and -100, the second counts as 0 and 11880 remain.
    // Margins wider than the paper make the result negative.
    geometry.printableWidth = layout.pageWidth - left - right;
    geometry.printableHeight = layout.pageHeight - top - bottom;
    geometry.printableHeightAgain = geometry.printableHeight;
    // A report wider than the paper is printed on pages side by side, each one printable width wide.
    geometry.contentWidth = std::max(geometry.printableWidth, layout.widestSectionRight);
    // The test for a positive printable width also guards the division below, since margins as
    // wide as the paper leave 0.
    if (geometry.contentWidth > geometry.printableWidth && geometry.printableWidth > 0) {
        // Rounds up to whole pages: with 11880 printable and sections that reach 20000, (20000 +
        // 11879) / 11880 is 2, so the content becomes 23760 wide. The sum and the product are
        // taken in 64 bits, and the result is capped at the largest value that the field holds.
        const std::int64_t pages =
            (std::int64_t{geometry.contentWidth} + geometry.printableWidth - 1) / geometry.printableWidth;
        geometry.contentWidth =
            static_cast<std::int32_t>(std::min<std::int64_t>(pages * geometry.printableWidth, INT32_MAX));
    }
    geometry.leftMargin = left;
    geometry.topMargin = top;
    geometry.rightMargin = right;
    geometry.bottomMargin = bottom;
    geometry.pageNumber = layout.pageNumber;
    geometry.lastPageSoFar = layout.lastPageSoFar;
    // Counts the nested pages registered so far, so all of them have to be registered before the
    // geometry is written.
    geometry.inPlaceSubreports = tableIndex(m_nestedPages.size());

    const bool byMarkedObjects = m_options.has(EpfOption::valueFormat, EpfValueFormat::onlyMarkedObjects);
    // The layout's own flag is enough. Without it, a page whose number is the highest so far also
    // counts as the last, provided that the last page is known and the page is not limited to
    // marked objects.
    const bool lastPage =
        layout.isLastPage || (!byMarkedObjects && layout.lastPageKnown && layout.lastPageSoFar == layout.pageNumber);
    // Place holders noted by the layout or by the writer show in the flags only while the option
    // allows them.
    const bool placeHolders =
        m_options.has(EpfOption::placeHolders, EpfPlaceHolder::allow) && (layout.hasPlaceHolders || m_hasPlaceHolders);
    const auto bit = [](bool on, EpfGeometryFlag flag) { return on ? static_cast<std::uint8_t>(flag) : 0; };
    geometry.flags = static_cast<std::uint8_t>(bit(lastPage, EpfGeometryFlag::lastPage) |
                                               bit(layout.lastPageKnown, EpfGeometryFlag::reportFinished) |
                                               bit(layout.beforeTotalCount, EpfGeometryFlag::beforeTotalCount) |
                                               bit(placeHolders, EpfGeometryFlag::hasPlaceHolders));
    return geometry;
}

Status EpfPageWriter::writePageGeometry(const EpfPageLayout& layout)
{
    const EpfPageGeometry g = geometryOf(layout);
    return wrap(m_stream.writeRecord(record(EpfTag::pageGeometry, LengthWidth::word), asCompactLong(g.contentWidth),
                                     asCompactLong(g.printableHeight), asCompactLong(g.leftMargin),
                                     asCompactLong(g.topMargin), asCompactLong(g.rightMargin),
                                     asCompactLong(g.bottomMargin), asCompactLong(g.pageNumber),
                                     asCompactLong(g.lastPageSoFar), g.flags, asCompact(g.inPlaceSubreports),
                                     asCompactLong(g.printableWidth), asCompactLong(g.printableHeightAgain)),
                PageFileError::pageStructure);
}

Status EpfPageWriter::writePageBodyEnd()
{
    RETURN_IF_ERROR(writeMarker(EpfTag::endOfObjects, PageFileError::pageStructure));
    return writeMarker(EpfTag::endOfPageBody, PageFileError::pageStructure);
}

void EpfPageWriter::registerNestedPage(const EpfNestedPage& page)
{
    // A page may register more than once; it keeps the place that it has.
    if (std::ranges::find(m_nestedPages, &page) != m_nestedPages.end())
        return;
    // After the last one of the same report, so that each report definition's nested pages follow each other.
    const RDReportDocument* document = page.nestedPageDocument();
    const auto sameReport = [&](const EpfNestedPage* other) { return other->nestedPageDocument() == document; };
    // The base of a reverse iterator lies just behind the element found, which is where the new
    // page goes. When no page of the report is there yet, the base is the start of the list, so a
    // new report goes to the front: A1, B1 and A2, registered in this order, stand as B1, A1, A2.
    // Since A1 moved from 0 to 1, nestedPageIndex is final only when all nested pages are
    // registered.
    const auto last = std::ranges::find_if(m_nestedPages.rbegin(), m_nestedPages.rend(), sameReport);
    m_nestedPages.insert(last.base(), &page);
}

std::uint16_t EpfPageWriter::nestedPageIndex(const EpfNestedPage& page) const
{
    const auto found = std::ranges::find(m_nestedPages, &page);
    return found == m_nestedPages.end() ? absentIndex
                                        : tableIndex(static_cast<std::size_t>(found - m_nestedPages.begin()));
}

Status EpfPageWriter::writeNestedPages()
{
    const bool wholePage = m_wholePage;
    // Put down while the nested pages are written and put back afterwards. The writing sits in a
    // lambda so that its early returns end there, and the flag is restored after a failure too.
    m_wholePage = false;
    const std::vector<const RDReportDefinition*> reports = nestedPageDefinitions();
    const auto writeGroups = [&]() -> Status {
        const RDReportDefinition* open = nullptr;
        for (std::size_t index = 0; index < m_nestedPages.size(); ++index) {
            const RDReportDocument* document = m_nestedPages[index]->nestedPageDocument();
            const RDReportDefinition* report = document ? document->getReportDefinition() : nullptr;
            // A group opens at the first page and wherever the definition changes. Index 0 is
            // tested by itself because the first page's definition may be null, which equals the
            // starting value of `open`. Pages of reports R, R and S give: start 1, page 0, page 1,
            // end, start 2, page 2, end.
            if (index == 0 || report != open) {
                if (index > 0)
                    RETURN_IF_ERROR(m_stream.writeRecord(marker(EpfTag::endOfSubreport)));
                open = report;
                const DefinitionGroup* group = findGroup(report);
                // Numbers start at 1 because the picture groups use 0 for the page's own report.
                const auto number =
                    static_cast<std::uint16_t>(1 + (std::ranges::find(reports, report) - reports.begin()));
                const auto pictures = static_cast<std::uint16_t>(group ? group->pictures.size() : 0);
                const auto groups = static_cast<std::uint16_t>(report ? report->getGroupCount() : 0);
                RETURN_IF_ERROR(m_stream.writeRecord(record(EpfTag::startOfSubreport, LengthWidth::byte),
                                                     asCompact(number), asCompact(pictures), asCompact(groups)));
                RETURN_IF_ERROR(writeDefinitionGroup(group));
            }
            RETURN_IF_ERROR(m_nestedPages[index]->writeNestedPage(*this, static_cast<std::int16_t>(tableIndex(index))));
        }
        // The loop closes a group only when the next one opens, so the last group is closed here.
        // Without nested pages nothing was opened and nothing is written.
        return m_nestedPages.empty() ? Status::ok : m_stream.writeRecord(marker(EpfTag::endOfSubreport));
    };
    const Status status = writeGroups();
    m_wholePage = wholePage;
    return wrap(status, PageFileError::pageStructure);
}

Status EpfPageWriter::writeClosingRecords()
{
    constexpr std::uint16_t pageReportGroup = 0;
    // Group 0 has the pictures of the page's own report. The groups after it follow
    // nestedPageDefinitions, so each has the number under which writeNestedPages opened that
    // report.
    Status status = writePictureGroup(pageReportGroup, pageGroup());
    const std::vector<const RDReportDefinition*> reports = nestedPageDefinitions();
    for (std::size_t index = 0; index < reports.size() && succeeded(status); ++index)
        status = writePictureGroup(static_cast<std::uint16_t>(index + 1), findGroup(reports[index]));
    return wrap(status, PageFileError::pagePictures);
}

Status EpfPageWriter::writePictureGroup(std::uint16_t number, const DefinitionGroup* group)
{
    RETURN_IF_ERROR(m_stream.writeRecord(record(EpfTag::startOfPictures, LengthWidth::byte), asCompact(number)));
    // writePicture may write no record for a picture, or one or two, so a picture is known by the
    // index in its records and not by its place among them.
    if (group)
        for (std::size_t index = 0; index < group->pictures.size(); ++index)
            RETURN_IF_ERROR(writePicture(*group->pictures[index], static_cast<std::uint16_t>(index)));
    return m_stream.writeRecord(marker(EpfTag::endOfPictures));
}

Status EpfPageWriter::writeTypedValue(ValueType type, const void* value)
{
    // A null value is refused for each type, also for those that would write nothing below.
    if (!value)
        return reportError(Status::notSupported);
    // Values may sit at any address within their buffers.
    const auto as = [value]<class Number>(Number) {
        // The argument only names the type to read; its own value is not used.
        Number number;
        std::memcpy(&number, value, sizeof number);
        return number;
    };
    // Signed and unsigned types of one width share a case, because the same bytes are written for
    // both.
    switch (type) {
    case ValueType::int8:
    case ValueType::uint8: return m_stream.writeByte(as(std::uint8_t{}));
    case ValueType::int16:
    case ValueType::uint16:
    case ValueType::boolean: return m_stream.writeWord(as(std::uint16_t{}));
    case ValueType::int32:
    case ValueType::uint32:
    case ValueType::date:
    case ValueType::time: return m_stream.writeLong(as(std::uint32_t{}));
    case ValueType::number:
    // The stored double is scaled by numberScale; the division puts the plain value into the page.
    case ValueType::currency: return m_stream.writeDouble(as(double{}) / numberScale);
    // Only the pointer is passed on, without a length, so the text has to end with a null
    // character.
    case ValueType::string: return m_stream.writeString(static_cast<const wchar_t*>(value));
    case ValueType::dateTime: {
        // The value is two 32-bit parts side by side, written in the order in which they are
        // stored.
        std::uint32_t parts[2];
        std::memcpy(parts, value, sizeof parts);
        return m_stream.write(parts[0], parts[1]);
    }
    // A type that is not listed adds nothing to the record and counts as success.
    default: return Status::ok;
    }
}

Status EpfPageWriter::writePageEnd()
{
    RETURN_IF_ERROR(writeMarker(EpfTag::endOfPage, PageFileError::pageStructure));
    // Records may still be in the stream's buffer, so a failure to write them can show up as late
    // as here. The page is complete only when this call has succeeded.
    return wrap(m_stream.flushBuffer(), PageFileError::pageStructure);
}

} // namespace zentyr
