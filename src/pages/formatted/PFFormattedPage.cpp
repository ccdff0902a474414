/*
 * Collects the sections of one page, works out where each goes, and then draws, searches and
 * writes them. The position rests on a cursor, the left edge of the current column, the top of the
 * column band, and a bottom for every nesting level. addSection() places a section from these and
 * then moves them on, while availableSpace() foretells the same start without changing anything.
 * Lines and boxes that span sections are built once, after the sections are in place, and before
 * the page is drawn or written. Content sizes are cached, with zero meaning that they must be
 * worked out again.
 */
#include "pages/formatted/PFFormattedPage.h"

#include "document/RDReportDocument.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "pages/pagefile/PageFileMessages.h"
#include "model/RDReportDefinition.h"
#include "pages/formatted/PFSpanningPieceBuilder.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/printers/Printer.h"

#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/RDReportObject.h"
#include "pages/formatted/PFFormattedReportObject.h"
#include "pages/formatted/PFFormattedSection.h"
#include "support/errors/ErrorChain.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/generator/PageMessages.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <limits>

namespace zentyr {

namespace {

/// Less than this is no room at all: half a display pixel.
constexpr Twips halfPixel = 15 / 2;

bool holdsOnlyLinesAndBoxes(const RDSection& section)
{
    // An empty section counts as holding only lines and boxes, since no object speaks against it.
    return std::all_of(section.objects().begin(), section.objects().end(),
                       [](const auto& object) { return object->canSpanSections(); });
}

bool isMultiColumnArea(const PFFormattedSection& section)
{
    const RDSection* design = section.getReportSection();
    return design && design->getArea() && design->getArea()->isMultiColumn();
}

} // namespace

PFFormattedPage::PFFormattedPage(std::uint32_t pageNumber, TwipsSize printableSize, PFFormattingContext* context,
                                 const PFPageLayout& layout)
    : m_pageNumber(pageNumber),
      m_bodyBottom(printableSize.height),
      m_printableWidth(printableSize.width),
      m_printableHeight(printableSize.height),
      m_context(context),
      m_layout(layout)
{
    // The deepest level is read from the count that this call sets up, so the order matters.
    rebuildLevels(false);
    m_deepestLevel = levelCount();
}

PFFormattedPage::~PFFormattedPage() = default;

// Levels

int PFFormattedPage::levelOf(const RDSection& section) const
{
    // Outer levels have the lower numbers. With two groups there are five: page 0, report 1, the
    // groups 2 and 3, and details 4. A group deeper than the layout knows is held to the last
    // level.
    switch (section.getAreaPairKind()) {
    case AreaPairKind::page: return 0;
    case AreaPairKind::report: return 1;
    case AreaPairKind::group: return std::min(section.getLevel() + 1, levelCount() - 1);
    default: return levelCount() - 1;
    }
}

void PFFormattedPage::rebuildLevels(bool keep)
{
    // Both values are read before the assignment below overwrites the list. With `keep` the page
    // and report levels hold their bottoms, and the groups and details go back to the band top.
    const Twips page = keep && !m_levelBottoms.empty() ? m_levelBottoms[0] : m_bandTop;
    const Twips report = keep && m_levelBottoms.size() > 1 ? m_levelBottoms[1] : m_bandTop;
    m_levelBottoms.assign(static_cast<std::size_t>(m_layout.groupCount) + 3, m_bandTop);
    m_levelBottoms[0] = page;
    m_levelBottoms[1] = report;
    m_levelColumns.assign(m_levelBottoms.size(), m_columnX);
}

// Moves the bottoms of a level and of those enclosing it down to y; deeper levels are left alone.
// The level itself also accepts a higher position when its old bottom belongs to another column:
// 5000 in the first column becomes 1200 in the second, while an enclosing level stays at 5000.
void PFFormattedPage::raiseLevels(int level, Twips y)
{
    for (int each = 0; each <= level && each < levelCount(); ++each) {
        auto& bottom = m_levelBottoms[static_cast<std::size_t>(each)];
        auto& column = m_levelColumns[static_cast<std::size_t>(each)];
        if (bottom < y || (each == level && column != m_columnX)) {
            bottom = y;
            column = m_columnX;
        }
    }
}

// The first row that is clear of the level and of all deeper ones. The cursor alone is not enough,
// since an underlay section raises its level's bottom without moving the cursor: at a cursor of
// 1000 with a detail bottom of 1400, a group footer starts at 1400.
Twips PFFormattedPage::lowestStart(int level) const
{
    Twips start = m_cursor;
    for (int each = std::max(level, 0); each < levelCount(); ++each)
        start = std::max(start, m_levelBottoms[static_cast<std::size_t>(each)]);
    return start;
}

bool PFFormattedPage::isSingleColumn(const PFFormattedSection& section) const
{
    return m_layout.kind == ReportKind::columnar || !isMultiColumnArea(section);
}

bool PFFormattedPage::holdsShownSections() const
{
    return std::any_of(m_sections.begin(), m_sections.end(), [](const auto& section) { return !section->isExtra(); });
}

bool PFFormattedPage::holdsBodySections() const
{
    return std::any_of(m_sections.begin(), m_sections.end(), [](const auto& section) {
        return !section->isExtra() && !section->isPageSection() && !section->isRepeated();
    });
}

// Adding sections

void PFFormattedPage::addSection(PFFormattedSection& section, bool& pageBreak, std::uint32_t* counter)
{
    // When this comes back true the section was not added, and the caller has to offer it again on
    // a new page. The record position and number below have moved to it all the same.
    pageBreak = false;
    m_position = section.getRecordPosition();
    m_lastRecordNumber = section.getCurrentRecordNumber();
    const RDSection* design = section.getReportSection();

    // A break before a section that would start the page's body would leave an empty page, and the page after it
    // would begin with the same section and break again.
    if (!section.isExtra() && section.isFirstInstance() && section.isNewPageBefore() && design && m_firstBody &&
        !holdsOnlyLinesAndBoxes(*design)) {
        pageBreak = true;
        // Noted now and given to the first shown section that a page with this mark takes in.
        markLevel(*design);
        return;
    }
    // An extra detail section at the end gives way to a header that follows it. The caller's count
    // goes down with it, but not under zero, where the unsigned number would wrap.
    if (section.isHeader() && !m_sections.empty() && m_sections.back()->isExtra() &&
        m_sections.back()->isDetailSection()) {
        removeLastSection();
        if (counter && *counter > 0)
            --*counter;
    }
    // A section that spans the page starts again at the left edge, wherever the last column stood.
    if ((!section.isExtra() && !isMultiColumnArea(section)) || m_layout.kind == ReportKind::columnar)
        m_columnX = 0;

    // One answer picks both the placing here and the advancing at the end, which have to work on
    // the same level. Extra sections take part in neither: they are kept at the cursor and use no
    // room.
    const bool byHeaderFooter = section.isPageSection() || section.isReportSection() || section.isRepeated();
    if (!section.isExtra()) {
        if (byHeaderFooter)
            placeAsHeaderOrFooter(section);
        else
            placeByLevel(section);
        m_columnLevelMark = false;
        m_deepestLevel = levelCount();
    }
    // A section that goes on fills the page. In a multi-column layout a section of the columns is
    // the exception, because it can go on in the next column.
    if (section.continuesOnNextPage() &&
        !(!section.isExtra() && isMultiColumnArea(section) && m_layout.kind == ReportKind::multiColumn))
        m_full = true;
    // A page footer is pushed down to the end of the body, even on a page that is partly empty.
    if (section.isPageSection() && section.isFooter() && m_cursor < m_bodyBottom)
        m_cursor = m_bodyBottom;
    // Done after the placing, because the cursor is now the section's final top. This pointer is
    // also what allows a page break before a later section.
    if (!m_firstBody && !section.isPageSection() && !section.isRepeated() && !section.isExtra()) {
        m_firstBody = &section;
        m_firstBodyY = m_cursor;
    }
    Twips x = m_columnX;
    if (!section.isExtra() && !(isMultiColumnArea(section) && m_layout.kind == ReportKind::multiColumn))
        x = section.getOwnXOffset() + m_columnX;
    section.setPosition(x, m_cursor);
    section.setPage(this);
    if (m_levelBitmap != 0 && !section.isExtra()) {
        section.setLevelBitmap(m_levelBitmap);
        m_levelBitmap = 0;
    }
    m_sections.emplace_back(&section);
    // The new section may reach further than the others, so the cached sizes are dropped.
    m_contentWidth = 0;
    m_contentHeight = 0;
    // Must follow setPosition(), since advancing moves the cursor under the section.
    if (!section.isExtra()) {
        if (byHeaderFooter)
            advanceAsHeaderOrFooter(section);
        else
            advanceByLevel(section);
    }
}

void PFFormattedPage::placeByLevel(PFFormattedSection& section)
{
    int level = levelCount() - 1;
    if (const RDSection* design = section.getReportSection())
        level = levelOf(*design);
    const bool single = isSingleColumn(section);
    bool set = false;
    if (!m_columnLevelMark) {
        // Sections of the same record and side follow the cursor directly, so what comes after an
        // underlay section is laid over it. With an underlay from 1000 to 1500, the next section
        // of that record starts at 1000, and the first of another record at 1500.
        if (m_currentLevel == level) {
            const bool underlay = section.isUnderlay();
            const bool same = lastIsSameAs(section);
            const bool stays = (!underlay && same) || (underlay && same && lastIsUnderlaidBody());
            if (!stays) {
                m_cursor = std::max(m_cursor, m_levelBottoms[static_cast<std::size_t>(level)]);
                set = true;
            }
        } else if (!(section.isHeader() && level >= m_currentLevel)) {
            // A header that opens a deeper level stays at the cursor. On the way back out, the
            // section has to clear everything the deeper levels have reached, underlays included.
            m_cursor = lowestStart(level);
            set = true;
        }
    } else {
        // Limiting the level makes lowestStart() look at more levels, so that the section clears
        // all from the deepest one marked.
        if (level > m_deepestLevel - 1)
            level = m_deepestLevel - 1;
        m_cursor = lowestStart(level);
        set = true;
    }
    // The band top is where the next column starts. A section inside the columns must leave it
    // alone, or the columns would not begin at the same height.
    if (set && single)
        m_bandTop = m_cursor;
}

void PFFormattedPage::advanceByLevel(PFFormattedSection& section)
{
    int level = levelCount() - 1;
    if (const RDSection* design = section.getReportSection())
        level = levelOf(*design);
    Twips bottom = m_cursor + section.getHeight();
    if (isMultiColumnArea(section))
        bottom += m_layout.verticalGap;
    // Underlay sections raise the level too, though they leave the cursor. The gap goes into the
    // level's bottom alone: a section of 300 at 1000 with a gap of 60 gives the bottom 1360 and
    // the cursor 1300.
    raiseLevels(level, bottom);
    if (!section.isUnderlay()) {
        m_cursor += section.getHeight();
        if (isSingleColumn(section))
            m_bandTop = m_cursor;
    }
    m_currentLevel = level;
}

void PFFormattedPage::placeAsHeaderOrFooter(PFFormattedSection& section)
{
    // A repeated section counts as part of the page level, whatever area it comes from, so it
    // doesn't disturb the bottom of the report level.
    const int level = section.isReportSection() && !section.isRepeated() ? 1 : 0;
    bool set = false;
    if (m_currentLevel == level) {
        const bool same = lastIsSameAs(section);
        if (!(same && (!section.isUnderlay() || lastIsUnderlaidBody()))) {
            m_cursor = std::max(m_cursor, m_levelBottoms[static_cast<std::size_t>(level)]);
            set = true;
        }
    } else if (!section.isHeader()) {
        // A footer has to clear all that stands on its level and deeper; a header that changes the
        // level stays at the cursor.
        m_cursor = lowestStart(level);
        set = true;
    }
    if (set && m_layout.kind == ReportKind::columnar)
        m_bandTop = m_cursor;
}

void PFFormattedPage::advanceAsHeaderOrFooter(PFFormattedSection& section)
{
    const int level = section.isReportSection() && !section.isRepeated() ? 1 : 0;
    raiseLevels(level, m_cursor + section.getHeight());
    if (!section.isUnderlay()) {
        m_cursor += section.getHeight();
        if (isSingleColumn(section))
            m_bandTop = m_cursor;
    }
    m_currentLevel = level;
}

// Takes the section off the list without moving the cursor or the level bottoms back. A caller
// that wants the room again has to set the cursor, as rollBackTo() does.
void PFFormattedPage::removeLastSection()
{
    if (m_sections.empty())
        return;
    // This is a plain pointer, so it is cleared before the list lets go of the section.
    if (m_firstBody == m_sections.back().get())
        m_firstBody = nullptr;
    m_sections.pop_back();
    m_contentWidth = 0;
    m_contentHeight = 0;
}

void PFFormattedPage::removeSecondToLastSection()
{
    if (m_sections.size() < 2)
        return;
    if (m_firstBody == m_sections[m_sections.size() - 2].get())
        m_firstBody = nullptr;
    m_sections.erase(m_sections.end() - 2);
    m_contentWidth = 0;
    m_contentHeight = 0;
}

int PFFormattedPage::indexOf(const PFFormattedSection& section) const
{
    for (std::size_t index = 0; index < m_sections.size(); ++index)
        if (m_sections[index].get() == &section)
            return static_cast<int>(index);
    return -1;
}

RefPtr<PFFormattedSection> PFFormattedPage::detachSection(const PFFormattedSection& section)
{
    const int index = indexOf(section);
    if (index < 0)
        return nullptr;
    // This reference keeps the section alive after the list has dropped its own, and passes it to
    // the caller.
    RefPtr<PFFormattedSection> held = m_sections[static_cast<std::size_t>(index)];
    if (m_firstBody == held.get())
        m_firstBody = nullptr;
    m_sections.erase(m_sections.begin() + index);
    return held;
}

// Takes back the sections from `index` on, so that they can be formatted again. The first start
// state among them is emptied and handed out for reuse; it is fetched before the removal, while
// its section is still listed.
void PFFormattedPage::rollBackTo(std::size_t index, RefPtr<PFPageStartState>& state, std::uint32_t* recordNumber)
{
    state = nullptr;
    for (std::size_t each = index; each < m_sections.size(); ++each)
        if (PFPageStartState* held = m_sections[each]->getState()) {
            held->clear();
            state = RefPtr<PFPageStartState>(held);
            break;
        }
    while (m_sections.size() > index) {
        // Going backwards, the cursor ends at the top of the section at `index`, which is where
        // the replacement starts.
        m_cursor = m_sections.back()->getY();
        removeLastSection();
    }
    m_full = false;
    // With no section left there is nothing to read from, and the position, the number and the
    // caller's variable keep their values.
    if (!m_sections.empty()) {
        const PFFormattedSection& last = *m_sections.back();
        m_position = last.getRecordPosition();
        m_lastRecordNumber = last.getCurrentRecordNumber();
        if (recordNumber)
            *recordNumber = m_lastRecordNumber;
    }
}

void PFFormattedPage::finishStates()
{
    for (const auto& section : m_sections)
        section->finishState();
}

void PFFormattedPage::reset()
{
    m_cursor = 0;
    m_columnX = 0;
    m_deepestY = 0;
    m_bandTop = 0;
    m_bodyBottom = m_printableHeight;
    m_contentWidth = 0;
    m_contentHeight = 0;
    m_currentLevel = 0;
    m_deepestLevel = 0;
    m_columnLevelMark = false;
    m_firstBody = nullptr;
    m_levelBitmap = 0;
    m_lastRecordNumber = 0;
    m_position.reset();
    // The new level bottoms are taken from the band top, which has to be zero by now.
    rebuildLevels(false);
    m_deepestLevel = levelCount();
    Sections kept;
    for (auto& section : m_sections) {
        if (section->isRepeated())
            continue;
        // The sections that stay are stacked again from the top: heights of 300 and 500 give the
        // tops 0 and 300 and a band top of 800. Repeated ones are left out and released with the
        // old list.
        section->setPosition(section->getX(), m_cursor);
        m_cursor += section->getHeight();
        kept.push_back(std::move(section));
    }
    m_sections = std::move(kept);
    m_bandTop = m_cursor;
}

PFFormattedSection* PFFormattedPage::firstBodySection() const
{
    // Page footers can be returned here, and so can repeated sections, unlike what is recorded in
    // m_firstBody.
    for (const auto& section : m_sections)
        if (!section->isExtra() && !(section->isPageSection() && section->isHeader()))
            return section.get();
    return nullptr;
}

// Room

TwipsSize PFFormattedPage::availableSpace(const RDSection& section, bool underlay) const
{
    const Twips width = m_printableWidth - m_columnX;
    const int level = levelOf(section);
    Twips start = m_cursor;
    // Follows the rules of the placing methods: on a change of level a footer clears the deeper
    // levels and a header stays at the cursor. Change both places together, or a section would be
    // measured for a room that it doesn't get.
    if (m_currentLevel != level) {
        const bool footerOfArea = !section.isHeader() && section.getAreaPairKind() != AreaPairKind::detail;
        start = footerOfArea ? lowestStart(level) : m_cursor;
    } else {
        const bool sameKind = !m_sections.empty() && m_sections.back()->isHeader() == section.isHeader();
        const bool cursorStays = underlay ? sameKind && lastIsUnderlaidBody() && !lastIsInstanceOf(section) : sameKind;
        start = cursorStays ? m_cursor : std::max(m_cursor, m_levelBottoms[static_cast<std::size_t>(level)]);
    }
    Twips height = m_printableHeight - start;
    // The limit is 7, as 15 / 2 is cut to a whole number: 6 twips or a negative rest become 0, and
    // 7 stay 7.
    if (height < halfPixel)
        height = 0;
    return {width, height};
}

void PFFormattedPage::moveCursor(Twips delta)
{
    // Held to the end of the body, so a large step stops there.
    m_cursor = std::min(m_cursor + delta, m_bodyBottom);
}

void PFFormattedPage::setCursor(Twips y)
{
    if (m_layout.kind != ReportKind::columnar)
        m_cursor = y;
}

// Not a mere query: outside columnar reports it moves the cursor down past the deepest row reached
// and the bottom of the level. A level out of range adds nothing.
Twips PFFormattedPage::cursorForLevel(int level)
{
    if (m_layout.kind == ReportKind::columnar)
        return m_cursor;
    m_cursor = std::max(m_cursor, m_deepestY);
    if (level >= 0 && level < levelCount())
        m_cursor = std::max(m_cursor, m_levelBottoms[static_cast<std::size_t>(level)]);
    return m_cursor;
}

void PFFormattedPage::stepToNextColumn()
{
    m_cursor = m_bandTop;
    // With columns of 3000 and a gap of 200 the edge moves from 0 to 3200. A width of zero stands
    // for the full printable width, which puts the next column off the page.
    m_columnX += m_layout.horizontalGap + (m_layout.columnWidth ? m_layout.columnWidth : m_printableWidth);
}

// Puts the column edge at the right end and the cursor at the bottom, so availableSpace() reports
// no width and later sections find no place.
void PFFormattedPage::runOutOfRoom()
{
    m_columnX = m_printableWidth;
    m_bandTop = m_bodyBottom;
    m_cursor = m_bodyBottom;
    if (m_layout.kind == ReportKind::multiColumn)
        m_deepestY = m_bodyBottom;
}

// Call this after the column edge and the band top are set, as both are copied into the levels. It
// either starts the group and detail levels afresh or moves bottoms down to the band top.
void PFFormattedPage::raiseToBandTop()
{
    if (m_layout.resetLevelsOnNewRow)
        rebuildLevels(true);
    else
        raiseLevels(levelCount() - 1, m_bandTop);
}

// Moves on after a label or a record in columns. Labels step by the height they really took,
// multi-column records by a fixed row height, and other reports return unchanged. Where neither a
// further column nor a further row fits, runOutOfRoom() ends the page.
void PFFormattedPage::advanceColumn()
{
    const Twips columnWidth = m_layout.columnWidth ? m_layout.columnWidth : m_printableWidth;
    if (m_layout.kind == ReportKind::mailingLabel) {
        if (m_layout.downFirst) {
            m_cursor += m_layout.verticalGap;
            m_deepestY = std::max(m_deepestY, m_cursor);
        }
        if (m_cursor < m_bodyBottom && !m_full) {
            // Going down first, the next label simply follows in this column while there is room.
            if (m_layout.downFirst)
                return;
            if (m_deepestY > m_cursor)
                m_deepestY = m_cursor + m_layout.verticalGap;
            if (!m_sections.empty())
                m_deepestY = std::max(m_deepestY, m_sections.back()->getBottom() + m_layout.verticalGap);
            stepToNextColumn();
            // On a width of 9000, columns of 4000 with a gap of 200 start at 0 and 4200. A third
            // would start at 8400 and pass the edge, so the row ends and the next one starts under
            // its deepest label.
            if (m_columnX + columnWidth > m_printableWidth) {
                m_columnX = 0;
                m_bandTop = m_cursor = m_deepestY;
            } else {
                raiseToBandTop();
            }
            if (m_cursor >= m_bodyBottom)
                runOutOfRoom();
            return;
        }
        stepToNextColumn();
        if (m_columnX + columnWidth <= m_printableWidth) {
            // The column was full, not the page, so the mark is lifted once another column has
            // been found.
            m_full = false;
            raiseToBandTop();
        } else {
            runOutOfRoom();
        }
        return;
    }
    if (m_layout.kind != ReportKind::multiColumn)
        return;
    if (!m_layout.downFirst) {
        m_cursor = m_bandTop;
        // The depth of the row is taken from the fixed height: a band top of 1000, a row of 2000
        // and a gap of 100 put the next row at 3100 or lower.
        m_deepestY = std::max(m_deepestY, m_bandTop + m_layout.rowHeight + m_layout.verticalGap);
        stepToNextColumn();
        if (m_printableWidth - m_columnX >= columnWidth) {
            raiseToBandTop();
        } else {
            m_columnX = 0;
            m_bandTop = m_cursor = m_deepestY;
            // The next row has to fit whole above the end of the body; a shorter rest ends the
            // page.
            if (m_deepestY + m_layout.rowHeight <= m_bodyBottom)
                m_full = false;
            else
                runOutOfRoom();
        }
        return;
    }
    m_deepestY = std::max(m_deepestY, m_bandTop);
    // Goes down by one row and its gap. While a whole row still fits under the cursor, the column
    // goes on; otherwise the position returns to the band top one column further right.
    m_cursor = m_deepestY = m_deepestY + m_layout.rowHeight + m_layout.verticalGap;
    if (m_bodyBottom - m_cursor >= m_layout.rowHeight)
        return;
    m_cursor = m_deepestY = m_bandTop;
    stepToNextColumn();
    if (m_columnX + columnWidth <= m_printableWidth) {
        raiseToBandTop();
        m_full = false;
    } else {
        runOutOfRoom();
    }
}

void PFFormattedPage::advanceRow()
{
    m_columnX += m_layout.horizontalGap + (m_layout.columnWidth ? m_layout.columnWidth : m_printableWidth);
    // Saved before the cursor goes back up, as the depth of this column would otherwise be lost.
    m_deepestY = std::max(m_deepestY, m_cursor);
    m_cursor = m_bandTop;
    raiseToBandTop();
}

bool PFFormattedPage::canStartNewColumn() const
{
    if (m_layout.kind == ReportKind::columnar)
        return false;
    const Twips columnWidth = m_layout.columnWidth ? m_layout.columnWidth : m_printableWidth;
    // What is left after the current column and a gap. On a width of 9000 with columns of 4000 and
    // a gap of 200, the first column leaves 4800, enough for one more; the second, at 4200, leaves
    // 600.
    const Twips remaining = m_printableWidth - m_columnX - m_layout.horizontalGap - columnWidth;
    if (remaining < columnWidth)
        return false;
    return m_layout.kind != ReportKind::multiColumn || m_printableHeight - m_bandTop >= m_layout.rowHeight;
}

void PFFormattedPage::stackFromBottom(const PFFormattedSection& section)
{
    if (m_full)
        return;
    const int index = indexOf(section);
    if (index < 0)
        return;
    Twips bottom = m_bodyBottom;
    // Works from the last section back to the given one. With the body ending at 10000 and heights
    // of 500 and 300, the last is put at 9700 and the one before it at 9200. A full page returns
    // earlier and is not rearranged.
    for (std::size_t each = m_sections.size(); each-- > static_cast<std::size_t>(index);) {
        PFFormattedSection& placed = *m_sections[each];
        bottom -= placed.getHeight();
        placed.setPosition(placed.getX(), bottom);
    }
    m_cursor = m_bodyBottom;
}

Twips PFFormattedPage::heightFrom(const PFFormattedSection& section) const
{
    const int index = indexOf(section);
    Twips height = 0;
    if (index < 0)
        return 0;
    for (std::size_t each = static_cast<std::size_t>(index); each < m_sections.size(); ++each)
        height += m_sections[each]->getHeight();
    return height;
}

// Measures the right edge of the widest section and also changes the sections: those outside the
// columns are stretched to that edge. A limit other than zero has the widths worked out again, and
// its result neither comes from the cache nor goes into it.
Twips PFFormattedPage::contentWidth(Twips limit)
{
    if (limit == 0 && m_contentWidth != 0)
        return m_contentWidth;
    Twips widest = 0;
    for (const auto& section : m_sections) {
        if (limit != 0)
            section->recomputeWidth(limit);
        widest = std::max(widest, section->getX() + section->getWidth());
    }
    for (const auto& section : m_sections)
        if (!isMultiColumnArea(*section))
            section->setWidth(widest - section->getX());
    if (limit == 0)
        m_contentWidth = widest;
    return widest;
}

Twips PFFormattedPage::contentHeight()
{
    if (m_contentHeight != 0)
        return m_contentHeight;
    for (const auto& section : m_sections)
        m_contentHeight = std::max(m_contentHeight, section->getBottom());
    return m_contentHeight;
}

void PFFormattedPage::markLevel(const RDSection& section)
{
    // A group sets the bit of its level, and details and page sections the two bits after the last
    // group; the report's sections keep bit 0. With three groups a detail section sets bit 4.
    int bit = 0;
    switch (section.getAreaPairKind()) {
    case AreaPairKind::group: bit = section.getLevel(); break;
    case AreaPairKind::detail: bit = m_layout.groupCount + 1; break;
    case AreaPairKind::page: bit = m_layout.groupCount + 2; break;
    default: break;
    }
    // Shifting a 32-bit number by 32 or more is undefined, so levels that deep are not recorded.
    if (bit < 32)
        m_levelBitmap |= 1u << bit;
}

void PFFormattedPage::raiseDeepestLevel(const RDSection& section)
{
    if (section.getAreaPairKind() == AreaPairKind::detail)
        m_deepestLevel = levelCount();
    else if (section.getAreaPairKind() == AreaPairKind::group)
        m_deepestLevel = std::max(m_deepestLevel, section.getLevel() + 1);
}

bool PFFormattedPage::lastIsUnderlaidBody() const
{
    return !m_sections.empty() && !m_sections.back()->isExtra() && m_sections.back()->isUnderlay();
}

bool PFFormattedPage::lastIsSameAs(const PFFormattedSection& section) const
{
    if (m_sections.empty())
        return false;
    const PFFormattedSection& last = *m_sections.back();
    // Compares the side and the record, not the section itself: two different detail sections of
    // one record are the same here, which lets them follow each other without a jump to the
    // level's bottom.
    return last.isHeader() == section.isHeader() && last.getCurrentRecordNumber() == section.getCurrentRecordNumber();
}

bool PFFormattedPage::lastIsInstanceOf(const RDSection& section) const
{
    if (m_sections.empty() || !m_sections.back()->getReportSection())
        return false;
    const RDSection& last = *m_sections.back()->getReportSection();
    // Compares by place in the report, so the answer doesn't depend on the two being the same
    // object.
    return last.isHeader() == section.isHeader() && last.getAreaPairKind() == section.getAreaPairKind() &&
           last.getSectionIndex() == section.getSectionIndex() && last.getGroupNumber() == section.getGroupNumber();
}

bool PFFormattedPage::formatOptionDependent() const
{
    return hasPlaceholderObjects();
}

// Horizontal pages

std::uint32_t PFFormattedPage::horizontalPageCount()
{
    // Guards the divisions below; such a page counts as one sheet.
    if (m_printableWidth <= 0)
        return 1;
    // An object of a damaged file can reach to the end of the coordinates: the sum is taken in 64 bits, and the count
    // is kept to what widened sections can measure.
    const std::int64_t content = contentWidth();
    // Rounds up: a content of 25000 on sheets of 12000 needs 3. The upper bound keeps the count
    // times the sheet width within the range of Twips, as stretchForHorizontalPages() multiplies
    // them.
    const std::int64_t count = (content + m_printableWidth - 1) / m_printableWidth;
    const std::int64_t most = std::numeric_limits<Twips>::max() / m_printableWidth;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(count, 1, most));
}

std::size_t PFFormattedPage::stretchForHorizontalPages()
{
    const std::uint32_t count = horizontalPageCount();
    if (count < 2)
        return 0;
    std::size_t added = 0;
    for (const auto& section : m_sections) {
        const RDSectionOptionsInstance* format = section->getFormat();
        // A section that has a format with free placement turned off keeps its width and gets no
        // copies. One without a format is stretched.
        if (format && format->freeFormPlacement == false)
            continue;
        section->setWidth(static_cast<Twips>(count) * m_printableWidth);
        added += section->copyForHorizontalPages(count - 1, m_printableWidth);
    }
    return added;
}

void PFFormattedPage::replicateForHorizontalPages()
{
    const std::uint32_t count = horizontalPageCount();
    for (Pieces* pieces : {&m_linePieces, &m_boxPieces})
        for (std::size_t index = 0; index < pieces->size(); ++index) {
            // The reference outlives the insertions below, because the list holds pointers:
            // inserting moves those and leaves the piece where it is.
            const PFSpanningPiece& original = *(*pieces)[index];
            if (!original.repeatsOnHorizontalPages() || original.isRepeatedCopy())
                continue;
            for (std::uint32_t further = 1; further < count; ++further) {
                std::unique_ptr<PFSpanningPiece> copy = original.copy();
                copy->shift(static_cast<Twips>(further) * m_printableWidth);
                copy->setRepeatedCopy(true);
                // Copies go directly behind their original. For 3 sheets, the piece at 0 gets
                // copies at 1 and 2, moved by one and two sheet widths, and the loop then goes on
                // at 3.
                pieces->insert(pieces->begin() + static_cast<std::ptrdiff_t>(index + further), std::move(copy));
            }
            index += count - 1;
        }
}

void PFFormattedPage::tellHorizontalPages(bool flag)
{
    const std::uint32_t count = horizontalPageCount();
    for (const auto& section : m_sections)
        section->tellHorizontalPages(m_printableWidth, count, flag);
}

void PFFormattedPage::buildSpanningPieces()
{
    // Once a page: a page drawn or written again keeps its pieces and their copies.
    if (m_piecesBuilt)
        return;
    // Needs the final positions of the sections. The copies for further sheets are made from the
    // pieces built here, so they come second.
    PFSpanningPieceBuilder builder(*this);
    m_piecesBuilt = builder.build();
    replicateForHorizontalPages();
}

// Sorts by the order of the sections in the report, then by the order of the objects in their
// section. Where a section is missing, neither piece is less than the other.
bool PFFormattedPage::pieceOrderLess(const PFSpanningPiece& a, const PFSpanningPiece& b) const
{
    const RDSection* sectionA = a.getReportObject().getSection();
    const RDSection* sectionB = b.getReportObject().getSection();
    if (sectionA != sectionB) {
        const RDReportDefinition* report = sectionA ? sectionA->getReportDefinition() : nullptr;
        if (!report || !sectionB)
            return false;
        const auto& order = report->sectionOrder();
        return std::ranges::find(order, sectionA) < std::ranges::find(order, sectionB);
    }
    return sectionA && sectionA->indexOfObject(&a.getReportObject()) < sectionA->indexOfObject(&b.getReportObject());
}

void PFFormattedPage::insertPiece(std::unique_ptr<PFSpanningPiece> piece)
{
    Pieces& pieces = piece->isBox() ? m_boxPieces : m_linePieces;
    // Finds the first piece that is not less than the new one, which keeps each list sorted; among
    // equals the new piece goes to the front.
    const auto at = std::ranges::find_if(pieces, [&](const auto& kept) { return !pieceOrderLess(*kept, *piece); });
    pieces.insert(at, std::move(piece));
}

// Drawing, finding, records

Status PFFormattedPage::draw(CSDrawContext& context, Twips dx, Twips dy, int mode)
{
    // What is drawn later covers what came before: first the backgrounds, then boxes, then lines,
    // and the objects on top. An extra section takes no part in either pass.
    for (const auto& section : m_sections)
        if (!section->isExtra())
            section->fillBackground(context, dx, dy);
    buildSpanningPieces();
    for (const Pieces* pieces : {&m_boxPieces, &m_linePieces})
        for (const auto& piece : *pieces)
            if (const Status status = piece->draw(context, dx, dy); failed(status))
                return reportError(PageError::drawingPage, status);
    for (const auto& section : m_sections)
        if (!section->isExtra())
            if (const Status status = section->drawObjects(context, mode, dx, dy, 0); failed(status))
                return reportError(PageError::drawingPage, status);
    return Status::ok;
}

Status PFFormattedPage::drawRegion(CSDrawContext& context, const TwipsRect& clip, Twips dx, Twips dy)
{
    // Page sections are drawn whatever rows are asked for, and others when they overlap them. The
    // test must be the same in both loops, or objects could appear without their background.
    for (const auto& section : m_sections)
        if (!section->isExtra() && (section->isPageSection() || section->overlapsRows(clip.top, clip.bottom, dy)))
            section->fillBackground(context, dx, dy);
    buildSpanningPieces();
    for (const Pieces* pieces : {&m_boxPieces, &m_linePieces})
        for (const auto& piece : *pieces)
            if (const Status status = piece->draw(context, dx, dy); failed(status))
                return reportError(PageError::drawingPage, status);
    for (const auto& section : m_sections)
        if (!section->isExtra() && (section->isPageSection() || section->overlapsRows(clip.top, clip.bottom, dy)))
            if (const Status status = section->drawObjects(context, 0, dx, dy, 0); failed(status))
                return reportError(PageError::drawingPage, status);
    return Status::ok;
}

PFFormattedReportObject* PFFormattedPage::hitTest(TwipsPoint point) const
{
    // Searches from the last section back, so that where sections overlap the one drawn on top is
    // tried first.
    for (auto each = m_sections.rbegin(); each != m_sections.rend(); ++each) {
        const PFFormattedSection& section = **each;
        if (section.isExtra())
            continue;
        const TwipsRect rect{section.getX(), section.getY(), section.getX() + section.getWidth(), section.getBottom()};
        // A section without an object at this point doesn't end the search, and an underlay
        // beneath it can still answer.
        if (rect.contains(point))
            if (PFFormattedReportObject* object = section.objectAt({point.x - rect.left, point.y - rect.top}))
                return object;
    }
    return nullptr;
}

Status PFFormattedPage::drillDownAt(TwipsPoint point, PFDrillDownRequest& request)
{
    PFFormattedReportObject* object = hitTest(point);
    if (!object || !object->canDrillDown())
        return reportError(PageError::noObjectAtPoint, PageError::invalidPoint);
    request.pageNumber = m_pageNumber;
    request.x = point.x;
    request.y = point.y;
    const Status status = object->drillDown(request);
    // A cancel by the user is passed on without being reported as an error.
    if (failed(status) && status != Status::userCancelled)
        return reportError(PageError::pointActionFailed, status);
    return status;
}

Status PFFormattedPage::parametersEntryAt(TwipsPoint point, const DSReportParameters& parameters,
                                          std::unique_ptr<RDReportParametersEntry>& entry) const
{
    // Emptied first, so that a point without an object leaves no earlier entry behind.
    entry.reset();
    const PFFormattedReportObject* object = hitTest(point);
    if (!object)
        return reportError(PageError::noObjectAtPoint, PageError::invalidPoint);
    return object->makeParametersEntry(parameters, entry);
}

bool PFFormattedPage::findGroupSection(std::uint32_t target, int start, int bound, bool forward, bool shownOnly,
                                       int& index, PFFormattedSection*& found, bool& exact) const
{
    // The outputs can be filled even when the result is false: `found` takes the first matching
    // section, whereas true needs a matching one with a group anchor, which may come later or not
    // at all.
    found = nullptr;
    exact = false;
    index = -1;
    const int count = static_cast<int>(m_sections.size());
    // With `shownOnly` the positions count the shown sections alone.
    int shown = 0;
    // Counts the shown sections before the start. In a page of shown, extra and shown sections, a
    // forward search from index 2 therefore reports position 1.
    for (int at = 0; at < std::min(start, count); ++at)
        shown += m_sections[static_cast<std::size_t>(at)]->isExtra() ? 0 : 1;
    const int step = forward ? 1 : -1;
    for (int at = start; at >= 0 && at < count && at != bound; at += step) {
        PFFormattedSection& section = *m_sections[static_cast<std::size_t>(at)];
        const int position = shownOnly ? (forward ? shown : shown - 1) : at;
        if (!forward && !section.isExtra())
            --shown;
        if (forward && !section.isExtra())
            ++shown;
        if (!(section.isGroupSection() || section.isDetailSection()) || section.getRecordSequence() != target)
            continue;
        if (!found && !(shownOnly && section.isExtra())) {
            found = &section;
            index = position;
            exact = true;
        }
        if (section.groupAnchor())
            return true;
    }
    return false;
}

// Looks backwards for the header that opened this group and drops everything behind it. The header
// itself stays.
bool PFFormattedPage::truncateToGroup(const RDSection& section)
{
    if (section.getAreaPairKind() == AreaPairKind::page)
        return false;
    const int level = section.getLevel();
    for (std::size_t at = m_sections.size(); at-- > 0;) {
        const PFFormattedSection& each = *m_sections[at];
        const RDSection* design = each.getReportSection();
        if (design && each.isHeader() && design->getAreaPair() == section.getAreaPair()) {
            while (m_sections.size() > at + 1)
                removeLastSection();
            return true;
        }
        // Only extra sections of the same or a deeper level may be passed over. A shown section,
        // or one further out, means that the group has content or lies elsewhere, and nothing is
        // removed.
        if (!each.isExtra() || !design || design->getLevel() < level)
            return false;
    }
    return false;
}

bool PFFormattedPage::findText(std::wstring_view text, int& startSection, int& startObject, std::int32_t& position,
                               bool forward, int a, int b)
{
    if (m_sections.empty())
        return false;
    // A negative start stands for the end where the search begins: the first section going
    // forward, the last going back.
    int index = startSection < 0 ? (forward ? 0 : static_cast<int>(m_sections.size()) - 1) : startSection;
    // The sections and their objects are visited in the search's direction; each object after the first is searched
    // whole.
    for (; index >= 0 && index < static_cast<int>(m_sections.size()) && index <= PFFormattedSection::lastSearchedIndex;
         index += forward ? 1 : -1) {
        if (m_sections[static_cast<std::size_t>(index)]->findText(text, startObject, position, forward, a, b)) {
            startSection = index;
            return true;
        }
        // The starting object and position hold for the first section alone; the following ones
        // are searched from their own beginning, or from their end when going back.
        startObject = -1;
        position = PFFormattedReportObject::searchEntry(forward);
    }
    return false;
}

bool PFFormattedPage::hasObjectThat(bool (PFFormattedReportObject::*test)() const) const
{
    // A closed page answers yes without looking at its objects.
    if (m_closed)
        return true;
    for (const auto& section : m_sections)
        for (const auto& object : section->objects())
            if (((*object).*test)())
                return true;
    return false;
}

bool PFFormattedPage::hasPlaceholderObjects() const
{
    return hasObjectThat(&PFFormattedReportObject::holdsPlaceholders);
}

bool PFFormattedPage::hasLinkObjects() const
{
    return hasObjectThat(&PFFormattedReportObject::isLinkPlaceholder);
}

// The page records

Status PFFormattedPage::prepareForEpf(EpfPageWriter& writer) const
{
    // Runs before the page is written, so that the writer has been told of pictures and the like
    // when the records refer to them.
    for (const auto& section : m_sections)
        RETURN_IF_ERROR(section->prepareForEpf(writer));
    for (const Pieces* pieces : {&m_linePieces, &m_boxPieces})
        for (const auto& piece : *pieces)
            RETURN_IF_ERROR(piece->prepareForEpf(writer));
    return Status::ok;
}

Status PFFormattedPage::writeBody(EpfPageWriter& writer) const
{
    // Pieces come before the sections and lines before boxes, which differs from the order of
    // drawing.
    for (const Pieces* pieces : {&m_linePieces, &m_boxPieces})
        for (const auto& piece : *pieces)
            RETURN_IF_ERROR(piece->writeToEpf(writer, 0, 0));
    for (const auto& section : m_sections)
        RETURN_IF_ERROR(section->writeToEpf(writer));
    return Status::ok;
}

const RDReportDefinition* PFFormattedPage::reportDefinition() const
{
    const RDReportDocument* document = m_context ? m_context->getReportDocument() : nullptr;
    return document ? document->getReportDefinition() : nullptr;
}

EpfDocumentPart PFFormattedPage::documentPart() const
{
    EpfDocumentPart part;
    const RDReportDefinition* report = reportDefinition();
    Printer* printer = report ? report->getPrinter() : nullptr;
    if (!printer)
        return part;
    if (const std::optional<PrinterConnection> connection = printer->getConnection()) {
        part.printerName = connection->names.device;
        part.driverName = connection->names.driver;
        part.portName = connection->names.port;
    }
    if (const DEVMODEW* settings = printer->getSettings()) {
        // A DEVMODE sets a bit for each member that holds a value. The others are not read, and
        // the part keeps its defaults for them.
        if (settings->dmFields & DM_ORIENTATION)
            part.orientation = static_cast<std::uint16_t>(settings->dmOrientation);
        if (settings->dmFields & DM_PAPERSIZE)
            part.paperSize = static_cast<std::uint16_t>(settings->dmPaperSize);
        if (settings->dmFields & DM_PAPERLENGTH)
            part.paperLength = static_cast<std::uint16_t>(settings->dmPaperLength);
        if (settings->dmFields & DM_PAPERWIDTH)
            part.paperWidth = static_cast<std::uint16_t>(settings->dmPaperWidth);
    }
    return part;
}

EpfPageLayout PFFormattedPage::epfLayout(const EpfPageWriter& writer) const
{
    // A margin that was never set is written as 0 and not as its marker value.
    auto margin = [](Twips value) { return value == unsetTwips ? 0 : value; };
    EpfPageLayout layout;
    layout.pageWidth = m_paperSize.width;
    layout.pageHeight = m_paperSize.height;
    layout.leftMargin = margin(m_margins.left);
    layout.topMargin = margin(m_margins.top);
    layout.rightMargin = margin(m_margins.right);
    layout.bottomMargin = margin(m_margins.bottom);
    for (const auto& section : m_sections)
        if (!section->isExtra())
            layout.widestSectionRight = std::max(layout.widestSectionRight, section->getX() + section->getWidth());
    layout.pageNumber = m_pageNumber;
    // Without a context the page knows of no other, and gives its own number as the last.
    layout.lastPageSoFar = m_context ? m_context->getLastPageNumber() : m_pageNumber;
    layout.isLastPage = m_lastPage;
    layout.lastPageKnown = m_context && m_context->isLastPageKnown();
    layout.beforeTotalCount = m_provisional;
    layout.hasPlaceHolders = writer.hasPlaceHolders();
    return layout;
}

Status PFFormattedPage::writeToEpf(EpfPageWriter& writer, const EpfPageInfo* description, std::int16_t subPageIndex)
{
    // Has to come first: the methods that prepare and write the body are const and just read the
    // lists of pieces.
    buildSpanningPieces();
    if (!writer.isWholePage()) {
        constexpr RecordType nestedPage{static_cast<std::uint16_t>(EpfTag::startOfNestedPage),
                                        EpfPageWriter::recordVersion, LengthWidth::byte};
        constexpr RecordType nestedPageEnd{static_cast<std::uint16_t>(EpfTag::endOfNestedPage),
                                           EpfPageWriter::recordVersion, LengthWidth::none};
        // A nested page is its body between a start and an end record; the page description is not
        // used for it.
        RETURN_IF_ERROR(writer.stream().writeRecord(nestedPage, asCompact(subPageIndex)));
        RETURN_IF_ERROR(writeBody(writer));
        return writer.stream().writeRecord(nestedPageEnd);
    }
    return writeFullPage(writer, description);
}

Status PFFormattedPage::writeFullPage(EpfPageWriter& writer, const EpfPageInfo* description)
{
    // Set before the geometry is written, because epfLayout() reads this mark back from the
    // writer.
    if (writer.options().has(EpfOption::placeHolders, EpfPlaceHolder::allow))
        writer.setHasPlaceHolders(hasPlaceholderObjects());
    const auto structure = [](Status status) {
        return succeeded(status) ? status : reportError(PageFileError::pageStructure, status);
    };
    writer.setReportDefinition(reportDefinition());
    // Goes through the whole page before the first record, so that the definition objects written
    // ahead of the body are already known to the writer.
    RETURN_IF_ERROR(structure(prepareForEpf(writer)));
    RETURN_IF_ERROR(writer.writePageStart());
    RETURN_IF_ERROR(writer.writePageHeader(documentPart()));
    RETURN_IF_ERROR(writer.writePageDescription(description));
    RETURN_IF_ERROR(writer.writePageHeadEnd());
    RETURN_IF_ERROR(writer.writePageCounts(m_layout.groupCount));
    RETURN_IF_ERROR(writer.writeDefinitionObjects());
    RETURN_IF_ERROR(writer.writeGroupPaths());
    RETURN_IF_ERROR(writer.writeSections());
    RETURN_IF_ERROR(writer.writePageGeometry(epfLayout(writer)));
    RETURN_IF_ERROR(structure(writeBody(writer)));
    RETURN_IF_ERROR(writer.writePageBodyEnd());
    RETURN_IF_ERROR(writer.writeNestedPages());
    RETURN_IF_ERROR(writer.writeClosingRecords());
    return writer.writePageEnd();
}

} // namespace zentyr
