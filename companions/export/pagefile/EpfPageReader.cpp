/*
 * Walks the records of one page in order and turns them into calls on a drawer, with places worked
 * out on the paper. The constructor gathers the records and finds the range of each sub-page; a
 * read then starts from a fresh state and passes the records through readRecord, which draws from
 * them or hands them to the layout's tables. Later records refer back to earlier ones by index, so
 * their order matters. The margins and the current section are the shared origin for places; a
 * sub-page may replace them until endSubPage puts them back.
 */
#include "companions/export/pagefile/EpfPageReader.h"

#include "companions/export/pagefile/EpfBorderGeometry.h"
#include "interfaces/EpfRecords.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr std::uint8_t visibleObject = static_cast<std::uint8_t>(EpfObjectFlag::visible);

// A page names at most this many sub-pages: the writer numbers them in 16 bits.
constexpr std::size_t subPageLimit = 0x7FFF;

// A group path holds at most this many levels.
constexpr std::uint16_t mostGroupLevels = 25;

constexpr std::uint16_t tagOf(EpfTag tag)
{
    return static_cast<std::uint16_t>(tag);
}

} // namespace

// Keeps the records so that the page can be read several times, with a different choice of
// sub-pages each time. Damage found here does not prevent a read: the records gathered are still
// drawn, and read reports the damage at its end.
EpfPageReader::EpfPageReader(std::span<const std::byte> records, EpfPageReading reading) : m_reading(reading)
{
    m_damaged = !readPageRecords(
        records,
        [this](const EpfRecord& record) {
            m_records.push_back(record);
            return true;
        },
        m_damage);
    // Each sub-page becomes a range from its start record up to, but not including, `second`. With
    // six records, starts at 1 and 4 and one end at 3, the ranges are 1 to 4 and 4 to 6.
    for (std::size_t at = 0; at < m_records.size(); ++at) {
        const std::uint16_t tag = m_records[at].tag;
        // A range that still ends at the record count has not met its end record yet.
        const bool open = !m_subPages.empty() && m_subPages.back().second == m_records.size();
        if (tag == tagOf(EpfTag::startOfNestedPage)) {
            // A start record while a range is open closes that range just before itself, so the
            // ranges never overlap.
            if (open)
                m_subPages.back().second = at;
            m_subPages.emplace_back(at, m_records.size());
        } else if (tag == tagOf(EpfTag::endOfNestedPage) && open) {
            m_subPages.back().second = at + 1;
        }
    }
    m_error = m_damage;
}

// Returns false so that a caller can set the reason and stop in one statement; a later reason
// replaces an earlier one.
bool EpfPageReader::fail(std::wstring text)
{
    m_error = std::move(text);
    return false;
}

// Clears what the records build up during a read, so that a second read does not append to the
// first one's tables or keep its origin. The records, the sub-page ranges and the damage found at
// construction stay.
void EpfPageReader::reset()
{
    m_layout = EpfPageLayout{};
    m_sized = false;
    m_left = m_top = 0;
    m_section = EpfRect{};
    m_subPageFrames.clear();
    m_pageOrigin.reset();
    m_skipDepth = 0;
    m_groupPaths.clear();
    m_sectionGroup.reset();
    m_gridShown = false;
    m_grandTotalFills = {};
}

// False when a record is damaged, the drawer refuses a picture, or the records were damaged from
// the start; in that last case the gathered records have been drawn first.
bool EpfPageReader::read(EpfPageDrawer& drawer, EpfSubPageChoice choice)
{
    reset();
    m_error.clear();
    std::size_t next = 0;
    for (std::size_t at = 0; at < m_records.size();) {
        if (next < m_subPages.size() && at == m_subPages[next].first) {
            if (!choice.takes(next)) {
                // Jumps over the whole range without reading its records. The position may now be
                // the start of the next sub-page, so the check above has to run again before any
                // record is read.
                at = m_subPages[next++].second;
                continue;
            }
            ++next;
        }
        if (!readRecord(m_records[at++], drawer))
            return false;
    }
    // Closes a sub-page whose end record never came; does nothing when none is open.
    endSubPage(drawer);
    return m_damaged ? fail(m_damage) : true;
}

// Null outside a section with a group path. The pointer is into the table of paths, so it holds
// only until another path is read or a read begins.
const std::vector<std::uint32_t>* EpfPageReader::sectionGroupPath() const
{
    return m_sectionGroup ? &m_groupPaths[*m_sectionGroup] : nullptr;
}

EpfRect EpfPageReader::placeOf(const EpfObjectHead& head) const
{
    return m_layout.placeOf(head, m_left, m_top, m_section);
}

// Helpers draw nothing from a record whose fields fail and mostly leave the report to the check at
// the end, which names the record and stops the read.
bool EpfPageReader::readRecord(const EpfRecord& record, EpfPageDrawer& drawer)
{
    EpfFieldReader fields(record);
    const auto tag = static_cast<EpfTag>(record.tag);
    // Passes over a sub-page that the drawer declined. Starts and ends are counted, so start,
    // start, end, end goes 1, 2, 1, 0; the end record that brings the count to 0 is swallowed too,
    // as no sub-page was opened for it.
    if (m_skipDepth > 0) {
        if (tag == EpfTag::startOfNestedPage)
            ++m_skipDepth;
        else if (tag == EpfTag::endOfNestedPage)
            --m_skipDepth;
        return true;
    }
    // The first record that is not a strip shows that the run of strips is over, so the grand
    // totals fill here, before that record draws anything on top of them.
    if (tag != EpfTag::gridRowStrip && tag != EpfTag::gridColumnStrip)
        fillGrandTotalsAgain(drawer);
    switch (tag) {
    case EpfTag::pageGeometry:
        if (!readGeometry(fields, drawer))
            return false;
        break;
    case EpfTag::groupPath:
        if (m_reading.groupPaths)
            readGroupPath(fields);
        break;
    case EpfTag::section: readSection(fields, drawer); break;
    case EpfTag::endOfSection: m_sectionGroup.reset(); break;
    case EpfTag::field:
    case EpfTag::gridCellField:
        readField(fields, tag == EpfTag::gridCellField ? EpfObjectForm::grid : EpfObjectForm::page, drawer);
        break;
    case EpfTag::text:
    case EpfTag::gridCellText: {
        const EpfPlacedText text = EpfPageLayout::readPlacedText(
            fields, tag == EpfTag::gridCellText ? EpfObjectForm::grid : EpfObjectForm::page);
        if (const std::vector<EpfTextLine>* lines = m_layout.definitionLines(text.head.definition);
            lines && !fields.failed())
            showText(text, *lines, drawer);
        break;
    }
    case EpfTag::fieldWithText:
    case EpfTag::gridCellFieldWithText: {
        // When the layout declines the object it has read nothing, so readField can still start at
        // the record's beginning. Otherwise the text is drawn at its end record, once its lines
        // are known.
        const EpfObjectForm form = tag == EpfTag::gridCellFieldWithText ? EpfObjectForm::grid : EpfObjectForm::page;
        if (!m_layout.beginObjectText(fields, form))
            readField(fields, form, drawer);
        break;
    }
    case EpfTag::endOfObjectText:
    case EpfTag::endOfGridCellText: {
        std::vector<EpfTextLine> lines;
        if (const std::optional<EpfPlacedText> text = m_layout.endObjectText(lines))
            showText(*text, lines, drawer);
        break;
    }
    case EpfTag::inPlaceSubreport: readInPlaceSubreport(fields, drawer); break;
    case EpfTag::startOfNestedPage: beginSubPage(fields, drawer); break;
    case EpfTag::endOfNestedPage: endSubPage(drawer); break;
    case EpfTag::onDemandSubreportStart: m_layout.beginCaption(fields); break;
    case EpfTag::onDemandSubreport: {
        std::vector<EpfTextLine> lines;
        if (const std::optional<EpfPlacedText> caption = m_layout.endCaption(fields, lines);
            caption && !fields.failed())
            showText(*caption, lines, drawer);
        break;
    }
    case EpfTag::chartPicture:
    case EpfTag::blobPicture:
    case EpfTag::olePicture:
    case EpfTag::mapPicture:
        if (!readPicture(fields, drawer))
            return fail(L"A picture could not be drawn.");
        break;
    case EpfTag::bitmap: readPictureData(fields, EpfPictureForm::bitmap, drawer); break;
    case EpfTag::metafile: readPictureData(fields, EpfPictureForm::metafile, drawer); break;
    case EpfTag::pageLines:
    case EpfTag::pageBoxes: readPiece(fields, tag == EpfTag::pageBoxes, drawer); break;
    case EpfTag::gridBegin:
    case EpfTag::gridRowStrip:
    case EpfTag::gridColumnStrip:
    case EpfTag::gridHeadingCell:
    case EpfTag::gridLine: readGrid(tag, fields, drawer); break;
    case EpfTag::gridEnd: m_gridShown = false; break;
    default: m_layout.read(record.tag, fields); break;
    }
    if (fields.failed())
        return fail(L"Record " + std::to_wstring(record.tag) + L" of the page file is damaged.");
    return true;
}

// Sets the origin for all later places and lets drawing begin: until `m_sized` is set, fields,
// texts, pictures, pieces and grids are read but not drawn.
bool EpfPageReader::readGeometry(EpfFieldReader& fields, EpfPageDrawer& drawer)
{
    const EpfPageGeometry geometry = EpfPageLayout::readGeometry(fields);
    if (fields.failed())
        return fail(L"The page geometry is damaged.");
    m_left = geometry.leftMargin;
    m_top = geometry.topMargin;
    const EpfRect paper = EpfPageLayout::paperOf(geometry);
    // Written as a negation so that a size that is not a number is refused as well.
    if (!(paper.width > 0 && paper.height > 0))
        return fail(L"The page has no size.");
    m_sized = true;
    drawer.pageSize(geometry, paper);
    return true;
}

void EpfPageReader::readGroupPath(EpfFieldReader& fields)
{
    // The count is capped before the storage is made: a count of 30 reads 25 numbers and leaves
    // the rest of the record. Each record adds one path, since sections name paths by their place
    // in this table.
    std::vector<std::uint32_t> numbers(std::min(fields.compactWord(), mostGroupLevels));
    for (std::uint32_t& number : numbers)
        number = fields.compactDWord();
    m_groupPaths.push_back(std::move(numbers));
}

void EpfPageReader::readSection(EpfFieldReader& fields, EpfPageDrawer& drawer)
{
    const EpfSectionPlace section = EpfPageLayout::readSection(fields);
    m_section = section.rect;
    m_sectionGroup.reset();
    // An index past the table leaves the section without a path, which also happens to every
    // section when group paths are not asked for.
    if (section.groupPath && *section.groupPath < m_groupPaths.size())
        m_sectionGroup = *section.groupPath;
    if (!fields.failed() && section.background != epfNoColour && m_sized)
        drawer.sectionBackground({m_left + m_section.x, m_top + m_section.y, m_section.width, m_section.height},
                                 section.background);
}

// Unlike texts and pictures, an invisible field is handed over too, so the drawer has to look at
// its flags. `m_field` is reused, and its contents last only until the next field is read.
void EpfPageReader::readField(EpfFieldReader& fields, EpfObjectForm form, EpfPageDrawer& drawer)
{
    EpfPageLayout::readField(fields, form, m_field);
    if (!fields.failed() && m_sized)
        drawer.field(placeOf(m_field.head), m_field);
}

void EpfPageReader::showText(const EpfPlacedText& text, const std::vector<EpfTextLine>& lines, EpfPageDrawer& drawer)
{
    if (m_sized && (text.head.flags & visibleObject))
        drawer.text(placeOf(text.head), text, lines);
}

// True also when there is nothing to draw; false comes only from the drawer. An object without an
// entry still reaches the drawer, with no key.
bool EpfPageReader::readPicture(EpfFieldReader& fields, EpfPageDrawer& drawer)
{
    const EpfPictureObject picture = EpfPageLayout::readPictureObject(fields);
    if (fields.failed() || !m_sized || !(picture.head.flags & visibleObject))
        return true;
    std::optional<EpfPictureKey> key;
    if (picture.entry)
        key = m_layout.pictureOfObject(*picture.entry);
    return drawer.picture(placeOf(picture.head), picture.head, key);
}

void EpfPageReader::readPictureData(EpfFieldReader& fields, EpfPictureForm form, EpfPageDrawer& drawer)
{
    // The group here is the one begun by the last record 70, not the definition group that
    // readPicture uses. The data comes at the page's end, after the objects that show it, so the
    // drawer has to match the two by key.
    const EpfPictureKey key{m_layout.pictureGroup(), fields.compactWord()};
    std::vector<std::byte> bytes = fields.blob();
    if (!fields.failed())
        drawer.pictureData(key, form, std::move(bytes));
}

void EpfPageReader::readPiece(EpfFieldReader& fields, bool isBox, EpfPageDrawer& drawer)
{
    // Line and box pieces stand on the page itself, not in a section.
    const double x1 = fields.compactLong(), y1 = fields.compactLong();
    const double x2 = fields.compactLong(), y2 = fields.compactLong();
    fields.compactShort(); // the definition object
    fields.compactShort(); // the object format
    const std::uint16_t borderIndex = fields.compactWord();
    const std::uint8_t edges = isBox ? fields.byte() : 0;
    if (fields.failed() || !m_sized)
        return;
    EpfPiece piece{isBox, m_left + x1, m_top + y1, m_left + x2, m_top + y2};
    // The piece gets its own copy, so opening an edge below does not change the table's border for
    // other pieces.
    if (const EpfBorder* border = m_layout.border(borderIndex))
        piece.border = *border;
    if (isBox) {
        // A box cut by a page break has no edge there unless its border closes at page breaks.
        if (!(edges & static_cast<std::uint8_t>(EpfBoxFlag::topEdge)))
            piece.border.lineStyles[static_cast<int>(EpfEdge::top)] = static_cast<std::int16_t>(EpfLineStyle::none);
        if (!(edges & static_cast<std::uint8_t>(EpfBoxFlag::bottomEdge)))
            piece.border.lineStyles[static_cast<int>(EpfEdge::bottom)] = static_cast<std::int16_t>(EpfLineStyle::none);
    }
    drawer.piece(piece);
}

// Grid parts carry their own place within the section, so no definition is looked up. With a left
// margin of 720, a section at 0 and an x of 100, the place starts at 820.
EpfRect EpfPageReader::gridPlace(EpfFieldReader& fields) const
{
    const double x = fields.compactLong(), y = fields.compactLong();
    const double width = fields.compactLong(), height = fields.compactLong();
    return {m_left + m_section.x + x, m_top + m_section.y + y, width, height};
}

void EpfPageReader::readGrid(EpfTag tag, EpfFieldReader& fields, EpfPageDrawer& drawer)
{
    if (tag == EpfTag::gridBegin) {
        const EpfObjectHead head = EpfPageLayout::readHead(fields);
        fields.stringBytes(); // the tool tip
        fields.stringBytes(); // the hyperlink
        gridPlace(fields);
        // Governs the lines, strips and heading backgrounds up to the grid's end record. Cell
        // fields and texts go by their own flags instead.
        m_gridShown = (head.flags & visibleObject) != 0;
        return;
    }
    if (tag == EpfTag::gridLine) {
        EpfGridLine line;
        line.x1 = m_left + m_section.x + fields.compactLong();
        line.y1 = m_top + m_section.y + fields.compactLong();
        line.x2 = m_left + m_section.x + fields.compactLong();
        line.y2 = m_top + m_section.y + fields.compactLong();
        const std::int16_t style = fields.compactShort();
        // A negative style draws no line, and must be caught before the cast makes it a large
        // index, which would draw the default style.
        if (fields.failed() || !m_sized || !m_gridShown || style < 0)
            return;
        line.style = m_layout.gridLineStyle(static_cast<std::uint16_t>(style));
        drawer.gridLine(line);
        return;
    }
    // A strip or a heading cell: its background, when it has one.
    const EpfRect place = gridPlace(fields);
    const std::uint32_t background = fields.dword();
    const bool strip = tag == EpfTag::gridRowStrip || tag == EpfTag::gridColumnStrip;
    bool grandTotal = false;
    // Only strips carry these two fields, so a heading cell's record must not be read for them.
    if (strip) {
        fields.compactWord(); // the strip's row or column in the grid
        grandTotal = fields.byte() == 1;
    }
    if (fields.failed() || !m_sized || !m_gridShown || background == epfNoColour ||
        !(place.width > 0 && place.height > 0))
        return;
    drawer.gridFill(place, background);
    // Kept only after the strip has passed the checks above, so a hidden or empty one is not
    // filled again. A later strip of the same kind replaces it.
    if (grandTotal)
        (tag == EpfTag::gridRowStrip ? m_grandTotalFills.row : m_grandTotalFills.column) = GridFill{place, background};
}

void EpfPageReader::fillGrandTotalsAgain(EpfPageDrawer& drawer)
{
    // The grand totals' strips stand out over the strips that cross them, as on the printed page: once every strip
    // is filled, the grand total row fills again, then the grand total column.
    for (std::optional<GridFill>* fill : {&m_grandTotalFills.row, &m_grandTotalFills.column}) {
        if (*fill)
            drawer.gridFill((*fill)->place, (*fill)->colour);
        // Emptied after use, as this runs before almost every record and each fill should be
        // repeated once.
        fill->reset();
    }
}

// Remembers where the subreport stands, for the sub-page that names the same index later; this
// record must therefore come before that sub-page's start. If the drawer declines, the slot is
// left as it was.
void EpfPageReader::readInPlaceSubreport(EpfFieldReader& fields, EpfPageDrawer& drawer)
{
    const EpfObjectHead head = EpfPageLayout::readHead(fields);
    fields.compactShort(); // the caption's font: an in-place subreport shows its own sections
    const std::int16_t index = fields.compactShort();
    if (fields.failed() || index < 0 || static_cast<std::size_t>(index) >= subPageLimit)
        return;
    const EpfRect frame = placeOf(head);
    if (!drawer.inPlaceSubreport(frame, head))
        return;
    // Slots skipped by growing stay empty: index 3 in an empty table makes four slots, of which 0
    // to 2 have no frame.
    if (m_subPageFrames.size() <= static_cast<std::size_t>(index))
        m_subPageFrames.resize(static_cast<std::size_t>(index) + 1);
    m_subPageFrames[static_cast<std::size_t>(index)] =
        (head.flags & visibleObject) ? std::optional<EpfRect>(frame) : std::nullopt;
}

void EpfPageReader::beginSubPage(EpfFieldReader& fields, EpfPageDrawer& drawer)
{
    const std::int16_t index = fields.compactShort();
    // Comes before the origin is saved, so that what is saved is the page's own origin and not
    // that of a sub-page left open.
    endSubPage(drawer);
    const bool known = !fields.failed() && index >= 0 && static_cast<std::size_t>(index) < m_subPageFrames.size() &&
                       m_subPageFrames[static_cast<std::size_t>(index)];
    const std::optional<EpfRect> frame = known ? m_subPageFrames[static_cast<std::size_t>(index)] : std::nullopt;
    if (!drawer.beginSubPage(frame)) {
        m_skipDepth = 1;
        return;
    }
    // Saved even without a frame, because its presence is what makes endSubPage tell the drawer.
    // Without a frame the sub-page goes on from the page's current origin.
    m_pageOrigin = PageOrigin{m_left, m_top, m_section};
    if (!frame)
        return;
    const bool inFrame = m_reading.subPagePlaces == EpfSubPagePlaces::inTheFrame;
    // For a frame at x 1440, something 100 into the sub-page is placed at 100 when places are
    // counted in the frame, and at 1540 otherwise.
    m_left = inFrame ? 0 : frame->x;
    m_top = inFrame ? 0 : frame->y;
    m_section = EpfRect{};
}

// Can be called at any time: the saved origin marks an open sub-page, and clearing it makes a
// second call do nothing.
void EpfPageReader::endSubPage(EpfPageDrawer& drawer)
{
    if (!m_pageOrigin)
        return;
    drawer.endSubPage();
    m_left = m_pageOrigin->left;
    m_top = m_pageOrigin->top;
    m_section = m_pageOrigin->section;
    m_pageOrigin.reset();
}

} // namespace zentyr
