// EpfPageReader reads one encapsulated page for a module that shows it, and hands what it is to show to an
// EpfPageDrawer (companions/export/pagefile/EpfPageDrawer.h). It decodes every record of the page, keeps the tables
// that objects refer to (EpfPageLayout), places objects in their sections, and frames the sub-pages of in-place
// subreports: an object's record (66) gives the frame and the index of its sub-page, and the sub-pages follow the
// page's body, each between records 11 and 12, their sections and objects placed from the frame's corner.
//
// The records are read once, when the reader is made, up to the page's end. Each reading then starts afresh and walks
// them in order; a drawer that draws the page in layers reads it once a layer:
//
//     EpfPageReader page(records);
//     if (!page.intact()) ...                          // page.errorText() says where the page is damaged
//     page.read(drawer);                               // every record, the sub-pages where they stand
//     page.read(drawer, EpfSubPageChoice::only(0));    // the page itself and its first sub-page only
//
// A page file is untrusted input: a damaged record stops the reading with an error text, and an index past its table
// takes the table's default.
#pragma once

#include "companions/export/pagefile/EpfPageDrawer.h"
#include "companions/export/pagefile/EpfPageLayout.h"
#include "companions/export/pagefile/EpfReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zentyr {

/// Where the sections and objects of a sub-page are placed from: the paper's corner, as on the page, or the corner of
/// the sub-page's frame, for a drawer that shows each sub-page in a box of its own.
enum class EpfSubPagePlaces { onThePaper, inTheFrame };

/// What a reader makes of a page beyond what every drawer needs.
struct EpfPageReading
{
    EpfSubPagePlaces subPagePlaces = EpfSubPagePlaces::onThePaper;
    /// Reads the page's table of group paths (record 76), so that sectionGroupPath answers.
    bool groupPaths = false;
};

/// Which sub-pages a reading takes: all of them, where they stand among the records; none; or only one, by its place
/// among the page's sub-pages.
class EpfSubPageChoice
{
public:
    static EpfSubPageChoice all() { return EpfSubPageChoice(true, std::nullopt); }
    static EpfSubPageChoice none() { return EpfSubPageChoice(false, std::nullopt); }
    static EpfSubPageChoice only(std::size_t subPage) { return EpfSubPageChoice(false, subPage); }

    bool takes(std::size_t subPage) const { return m_all || m_only == subPage; }

private:
    EpfSubPageChoice(bool all, std::optional<std::size_t> only) : m_all(all), m_only(only) {}

    bool m_all;
    std::optional<std::size_t> m_only;
};

class EpfPageReader
{
public:
    explicit EpfPageReader(std::span<const std::byte> records, EpfPageReading reading = {});

    /// Whether the records hold together up to the page's end; errorText() says where they do not.
    bool intact() const { return !m_damaged; }
    /// One reading of the page with `drawer`. False, with the reason in errorText(), when a record is damaged, when
    /// the drawer could not draw a picture, or after the records read when the page is damaged further on.
    bool read(EpfPageDrawer& drawer, EpfSubPageChoice choice = EpfSubPageChoice::all());
    const std::wstring& errorText() const { return m_error; }
    /// The sub-pages that the page carries, each from its start record.
    std::size_t subPageCount() const { return m_subPages.size(); }

    // What a drawer asks while the reader calls it.

    const EpfPageLayout& layout() const { return m_layout; }
    /// The page's geometry has been read, and gave it a size.
    bool isSized() const { return m_sized; }
    /// Within a sub-page that the drawer took.
    bool inSubPage() const { return m_pageOrigin.has_value(); }
    /// The group numbers of the group section whose objects are being read; null outside group sections, and unless
    /// the reading reads group paths.
    const std::vector<std::uint32_t>* sectionGroupPath() const;

private:
    bool fail(std::wstring text);
    bool readRecord(const EpfRecord& record, EpfPageDrawer& drawer);
    void reset();
    EpfRect placeOf(const EpfObjectHead& head) const;
    bool readGeometry(EpfFieldReader& fields, EpfPageDrawer& drawer);
    void readSection(EpfFieldReader& fields, EpfPageDrawer& drawer);
    void readGroupPath(EpfFieldReader& fields);
    void readField(EpfFieldReader& fields, EpfObjectForm form, EpfPageDrawer& drawer);
    /// A text whose lines are known, shown only where the page has its size and the text is shown.
    void showText(const EpfPlacedText& text, const std::vector<EpfTextLine>& lines, EpfPageDrawer& drawer);
    bool readPicture(EpfFieldReader& fields, EpfPageDrawer& drawer);
    void readPictureData(EpfFieldReader& fields, EpfPictureForm form, EpfPageDrawer& drawer);
    void readPiece(EpfFieldReader& fields, bool isBox, EpfPageDrawer& drawer);
    /// Records 52 to 56 and 88 of a grid: the piece, its strips' and heading cells' backgrounds, and its lines.
    void readGrid(EpfTag tag, EpfFieldReader& fields, EpfPageDrawer& drawer);
    /// Fills the grand total row's and column's strips again, when a grid's strips named them; at the first record
    /// after the strips.
    void fillGrandTotalsAgain(EpfPageDrawer& drawer);
    /// A rectangle of a grid's records, which stand in the grid's section, on the paper.
    EpfRect gridPlace(EpfFieldReader& fields) const;
    void readInPlaceSubreport(EpfFieldReader& fields, EpfPageDrawer& drawer);
    void beginSubPage(EpfFieldReader& fields, EpfPageDrawer& drawer);
    void endSubPage(EpfPageDrawer& drawer);

    EpfPageReading m_reading;
    std::vector<EpfRecord> m_records;
    /// Each sub-page's records, from its start to its end, or to the next one's start.
    std::vector<std::pair<std::size_t, std::size_t>> m_subPages;
    bool m_damaged = false;
    std::wstring m_damage;
    std::wstring m_error;

    // The state of one reading.
    EpfPageLayout m_layout;
    /// The field read last, whose storage the next one takes over.
    EpfFieldRecord m_field;
    bool m_sized = false;
    double m_left = 0, m_top = 0; ///< where the page's or the sub-page's places are measured from, in twips
    EpfRect m_section;
    /// The frame of each sub-page, by its index; none for a subreport that shows nothing.
    std::vector<std::optional<EpfRect>> m_subPageFrames;
    /// What the page itself is placed from, kept while a sub-page is read.
    struct PageOrigin
    {
        double left = 0, top = 0;
        EpfRect section;
    };
    std::optional<PageOrigin> m_pageOrigin;
    /// Within a sub-page that the drawer passed over, how deep.
    int m_skipDepth = 0;
    std::vector<std::vector<std::uint32_t>> m_groupPaths;
    std::optional<std::size_t> m_sectionGroup;
    /// Within a grid's records, whether the grid is shown; a hidden grid's backgrounds and lines are not.
    bool m_gridShown = false;
    /// The coloured strips of a grid's grand total row and column (flag byte 1), filled again after the strips.
    struct GridFill
    {
        EpfRect place;
        std::uint32_t colour = 0;
    };
    struct
    {
        std::optional<GridFill> row, column;
    } m_grandTotalFills;
};

} // namespace zentyr
