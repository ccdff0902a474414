// EpfPageWriter writes one formatted page as an encapsulated page file (interfaces/EpfRecords.h), the form in which
// an export module receives a page.
//
// The page producer makes one writer a page, over a fresh file, and merges the job's options into it. The formatted
// page then drives it in two passes:
//  1. collection: every section and object registers what it refers to (fonts, formats, borders, texts, definition
//     objects, sections, group paths). Equal resources are written once, and records refer to them by index;
//  2. writing, in this order: writePageStart, writePageHeader, writePageDescription, writePageHeadEnd,
//     writePageCounts, writeDefinitionObjects, writeGroupPaths, writeSections, writePageGeometry, the page's
//     pieces and sections (their own records, through stream()), writePageBodyEnd, writeNestedPages,
//     writeClosingRecords, writePageEnd.
// The writer is the document of its record stream, so objects that are handed only the stream find their indexes
// through PageTables::of(stream). It holds pointers to resources of the report definition, which outlives it, and to
// the pictures and nested pages of the page (EpfPagePicture.h, EpfNestedPage.h), which outlive their writing.
#pragma once

#include "pages/pagefile/EpfNestedPage.h"
#include "pages/pagefile/EpfOptions.h"
#include "pages/pagefile/EpfPagePicture.h"
#include "fields/ValueType.h"
#include "formats/PageTables.h"
#include "interfaces/EpfRecords.h"
#include "model/grid/GridLineFormatList.h"
#include "records/GroupPath.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentyr {

class CSFileBase;
class RDReportDefinition;
class RDAdornmentTypeInstance;
class RDFieldFormatInstance;
class RDReportObject;
class RDReportObjectFormatInstance;
class RDSection;
class RDSectionOptionsInstance;

/// What the document part says of the report and its printer (records 82 and 81).
struct EpfDocumentPart
{
    bool documentFormat = false; ///< the report definition's document-format flag
    /// The report definition's scale mode, 0 or 1; none gives the plain scale of 100.
    std::optional<int> scaleMode;
    std::wstring printerName;
    std::wstring driverName;
    std::wstring portName;
    // What the printer's settings do not give keeps these defaults.
    std::uint16_t orientation = 1;
    std::uint16_t paperSize = 1;
    std::uint16_t paperLength = 0;
    std::uint16_t paperWidth = 0;
};

/// The view that a page belongs to, for the page engine's pages (records 94, 404, 105 and 405).
struct EpfPageInfo
{
    static constexpr std::int32_t unsetOffset = INT32_MIN;

    std::vector<std::uint32_t> groupPath;
    std::wstring groupName;
    std::uint16_t drillDownLevel = 0;
    std::wstring reportName;
    std::uint32_t containingPageNumber = 0;
    std::vector<std::uint32_t> containingGroupPath;
    std::wstring containingGroupName;
    std::int32_t xOffset = unsetOffset;
    std::int32_t yOffset = unsetOffset;
    std::uint16_t pageKind = 0;
    std::wstring pageTitle;
    std::uint16_t recordKind = 0; ///< 94, 404 or another value (EpfTag)
};

/// What record 9 is computed from. Lengths in twips.
struct EpfPageLayout
{
    std::int32_t pageWidth = 0;
    std::int32_t pageHeight = 0;
    std::int32_t leftMargin = 0;
    std::int32_t topMargin = 0;
    std::int32_t rightMargin = 0;
    std::int32_t bottomMargin = 0;
    std::int32_t widestSectionRight = 0; ///< the right edge of the widest section of the page
    std::uint32_t pageNumber = 0;
    std::uint32_t lastPageSoFar = 0; ///< the latest page known to the formatting context
    bool isLastPage = false;         ///< the page itself says so
    bool lastPageKnown = false;      ///< the latest page known is the report's last
    bool beforeTotalCount = false;   ///< the page was formatted before the total page count was known
    bool hasPlaceHolders = false;    ///< the page or one of its objects says so
};

/// The group numbers of a path, held in place, as a page registers a path for each of its sections.
class EpfGroupNumbers
{
public:
    EpfGroupNumbers() = default;
    /// Levels beyond the greatest are dropped.
    EpfGroupNumbers(std::initializer_list<std::uint32_t> numbers)
        : m_count(static_cast<std::uint16_t>(std::min(numbers.size(), GroupPath::maxLevels)))
    {
        std::copy_n(numbers.begin(), m_count, m_numbers.begin());
    }

    /// `count` levels of `value`, at most the greatest.
    void assign(std::size_t count, std::uint32_t value)
    {
        m_count = static_cast<std::uint16_t>(std::min(count, GroupPath::maxLevels));
        std::fill_n(m_numbers.begin(), m_count, value);
    }
    std::uint32_t& operator[](std::size_t level) { return m_numbers[level]; }
    std::size_t size() const { return m_count; }
    const std::uint32_t* begin() const { return m_numbers.data(); }
    const std::uint32_t* end() const { return m_numbers.data() + m_count; }
    bool operator==(const EpfGroupNumbers& other) const { return std::ranges::equal(*this, other); }

private:
    std::array<std::uint32_t, GroupPath::maxLevels> m_numbers{};
    std::uint16_t m_count = 0;
};

/// A group path (record 76): the group numbers of each level, 0 for a level without a value.
struct EpfGroupPath
{
    EpfGroupNumbers groupNumbers;
    std::wstring groupName;
    std::wstring secondText;
};

class EpfPageWriter final : public PageTables, public StreamDocument
{
public:
    /// The writer's stream begins records with this version.
    static constexpr std::uint16_t recordVersion = 1360;

    /// With the options that every page starts from. The file outlives the writer.
    static std::unique_ptr<EpfPageWriter> create(CSFileBase& file);
    ~EpfPageWriter();

    CSRecordStream& stream() { return m_stream; }

    // Options

    bool getOption(EpfOption id, std::uint32_t& value) const { return m_options.get(id, value); }
    void setOption(EpfOption id, std::uint32_t value);
    void mergeOptions(const EpfOptions& options);
    const EpfOptions& options() const { return m_options; }
    /// Bit 5 of the value-format option: strings and blobs carry their length.
    bool usesLengthPrefixes() const { return m_options.has(EpfOption::valueFormat, EpfValueFormat::lengthPrefixes); }

    // Registration while the page is collected. A null argument is ignored. The texts of object formats go into the
    // string table only with EpfFieldFormatDetail::formatTexts.

    void addFontColour(const RDFontColourInstance* fontColour);
    void addFieldFormat(const RDFieldFormatInstance* fieldFormat);
    void addObjectFormat(const RDReportObjectFormatInstance* objectFormat);
    void addBorder(const RDAdornmentTypeInstance* border);
    void addString(std::wstring_view text);
    /// The report definition of the whole page: the first of the definitions that objects and pictures are numbered
    /// in. Setting it again changes nothing.
    void setReportDefinition(const RDReportDefinition* report);
    /// Numbered among the objects of its own report definition: the page's, or an in-place subreport's.
    void addDefinitionObject(RDReportObject* object);
    void addSection(const RDSection* section);
    /// Its CSS class goes into the string table only with EpfFieldFormatDetail::formatTexts.
    void addSectionFormat(const RDSectionOptionsInstance* sectionFormat);
    /// A grid line's format, which the grid's line records name by its place in the page's table of line formats
    /// (records 87, each giving its style and colour). A format equal in width, style, colour and drawn flag to one
    /// there already is kept once; formats that differ in width alone are two entries.
    void addGridLineStyle(const RDGridLineFormat& format);
    /// The table itself, which a grid's line set fills with the formats that it draws (RDGridLines::collectDrawn).
    GridLineFormatList& gridLineFormats() { return m_gridLineFormats; }
    /// Gives the number by which groupPathIndex finds the path once the table has been written.
    std::size_t addGroupPath(EpfGroupPath path);
    /// A page nested in this one (an in-place subreport's), which writeNestedPages writes; kept in the order met,
    /// which is section order, but together with the others of its report. Registering it again changes nothing.
    void registerNestedPage(const EpfNestedPage& page);
    /// Its sub-page index; absentIndex for one not registered.
    std::uint16_t nestedPageIndex(const EpfNestedPage& page) const;
    std::size_t nestedPageCount() const { return m_nestedPages.size(); }
    /// A picture that the page carries at its end, as a metafile, a bitmap or both, as the picture's options say
    /// (EpfPagePictures.cpp); numbered among the pictures of its report definition, which the page carries as a group
    /// of their own. Registering it again changes nothing.
    void registerPicture(const EpfPagePicture& picture);

    // Index lookups while records are written; PageTables::absent for what was not registered.

    std::uint16_t stringIndex(std::wstring_view text) const override;
    std::uint16_t fontColourIndex(const RDFontColourInstance& fontColour) const override;
    std::uint16_t fieldFormatIndex(const RDFieldFormatInstance& fieldFormat) const;
    std::uint16_t objectFormatIndex(const RDReportObjectFormatInstance& objectFormat) const;
    std::uint16_t borderIndex(const RDAdornmentTypeInstance& border) const;
    std::uint16_t definitionObjectIndex(const RDReportObject& object) const;
    std::uint16_t sectionIndex(const RDSection& section) const;
    std::uint16_t sectionFormatIndex(const RDSectionOptionsInstance& sectionFormat) const;
    /// 0 for a format that was not registered, as the grid's line records have it.
    std::uint16_t gridLineStyleIndex(const RDGridLineFormat& format) const;
    std::uint16_t groupPathIndex(std::size_t registration) const;
    std::uint16_t pictureIndex(const EpfPagePicture& picture) const;
    std::size_t groupPathCount() const { return m_groupPathTable.size(); }
    const EpfGroupPath& groupPathAt(std::size_t index) const { return m_groupPaths[m_groupPathTable[index]]; }

    // The page's records, in the order of the header comment.

    /// A whole page, or the nested page of an in-place subreport.
    bool isWholePage() const { return m_wholePage; }
    /// Cleared while the pages of in-place subreports are collected and written.
    void setWholePage(bool on) { m_wholePage = on; }
    bool hasPlaceHolders() const { return m_hasPlaceHolders; }
    void setHasPlaceHolders(bool hasPlaceHolders) { m_hasPlaceHolders = hasPlaceHolders; }

    Status writePageStart();
    /// The document part: the report, its printer, and the tables of the page's resources.
    Status writePageHeader(const EpfDocumentPart& document);
    /// Nothing without page information.
    Status writePageDescription(const EpfPageInfo* info);
    Status writePageHeadEnd();
    Status writePageCounts(std::uint16_t groupCount);
    /// The definition objects of the page's own report definition (records 7 and 8, with theirs between them).
    Status writeDefinitionObjects();
    /// The page's table of group paths (records 74 and 75, with each path's record 76 between them); equal paths are
    /// written once.
    Status writeGroupPaths();
    /// The page's table of sections (records 89 and 90, with each section's record between them).
    Status writeSections();
    Status writePageGeometry(const EpfPageLayout& layout);
    Status writePageBodyEnd();
    /// Every registered nested page, with the whole-page flag cleared, in a group a report definition (records 5 and
    /// 6) that begins with the records of its definition objects.
    Status writeNestedPages();
    /// The pictures of each report definition, the page's first (records 70 to 71).
    Status writeClosingRecords();
    Status writePageEnd();

    /// A field's value in its type, within the field's record: small integers and booleans as bytes and words, dates
    /// and times as longs, numbers in their own scale (not hundredths), texts as strings, a date-time as two longs.
    /// Other types write nothing; a null value is Status::notSupported.
    Status writeTypedValue(ValueType type, const void* value);

    /// Record 9 as writePageGeometry writes it.
    EpfPageGeometry geometryOf(const EpfPageLayout& layout) const;

private:
    explicit EpfPageWriter(CSFileBase& file);

    // The stream asks its document for these, which a page file never needs.
    StreamSettings& streamSettings() override { return m_settings; }
    bool hasSlipStream(std::uint16_t) const override { return false; }
    std::unique_ptr<CSOleStreamFile> openStream(std::uint32_t, DWORD, const wchar_t*, IStorage*) override
    {
        return nullptr;
    }
    bool keepsStreams() const override { return false; }

    /// What the page numbers by report definition: the definition objects and the pictures of one definition.
    struct DefinitionGroup
    {
        const RDReportDefinition* report = nullptr;
        std::vector<RDReportObject*> objects;
        std::unordered_map<const RDReportObject*, std::uint16_t> objectIndexes;
        std::vector<const EpfPagePicture*> pictures;
        std::unordered_map<const EpfPagePicture*, std::uint16_t> pictureIndexes;
    };

    DefinitionGroup& groupOf(const RDReportDefinition* report);
    const DefinitionGroup* findGroup(const RDReportDefinition* report) const;
    /// The page's own definition's; null while nothing is registered.
    const DefinitionGroup* pageGroup() const;
    /// The report definitions of the nested pages, each once, in the order of the list.
    std::vector<const RDReportDefinition*> nestedPageDefinitions() const;

    Status checkImageType() const;
    /// Records 7 and 8, with the records of the group's definition objects between them.
    Status writeDefinitionGroup(const DefinitionGroup* group);
    /// Records 70 and 71 of one group, with each of its pictures between them.
    Status writePictureGroup(std::uint16_t number, const DefinitionGroup* group);
    /// Records 106 and 72 of one picture, as its object wants them.
    Status writePicture(const EpfPagePicture& picture, std::uint16_t index);
    Status writeMarker(EpfTag tag, Status failure);
    Status writeResourceTables();

    /// Registered resources, with each one's index after equal ones have been merged.
    template <class Resource>
    struct Table
    {
        std::vector<const Resource*> items;
        std::unordered_map<const Resource*, std::uint16_t> indexes;
    };

    template <class Resource>
    static void add(Table<Resource>& table, const Resource* item);
    template <class Resource>
    static std::uint16_t indexIn(const Table<Resource>& table, const Resource* item);
    template <class Resource, class Same>
    static void merge(Table<Resource>& table, Same same);

    CSRecordStream m_stream;
    StreamSettings m_settings;
    EpfOptions m_options;

    Table<RDFontColourInstance> m_fonts;
    Table<RDFieldFormatInstance> m_fieldFormats;
    Table<RDReportObjectFormatInstance> m_objectFormats;
    Table<RDAdornmentTypeInstance> m_borders;
    Table<RDSectionOptionsInstance> m_sectionFormats;
    GridLineFormatList m_gridLineFormats;
    std::vector<std::wstring> m_strings;
    std::unordered_map<std::wstring, std::uint16_t> m_stringIndexes;
    const RDReportDefinition* m_report = nullptr;
    std::vector<DefinitionGroup> m_groups;
    std::vector<const RDSection*> m_sections;
    std::unordered_map<const RDSection*, std::uint16_t> m_sectionIndexes;
    std::vector<EpfGroupPath> m_groupPaths;        ///< in registration order
    std::vector<std::size_t> m_groupPathTable;     ///< the registrations written, after merging
    std::vector<std::uint16_t> m_groupPathIndexes; ///< of each registration

    std::vector<const EpfNestedPage*> m_nestedPages;
    bool m_wholePage = true;
    bool m_hasPlaceHolders = false;
};

} // namespace zentyr
