// One instance of a report section laid out on one page: a group header printed for one group value, a detail section
// for one record, the page header of one page. The section formatter makes it and fills it with formatted objects
// (positioned relative to the section); the page places it (its x and y are relative to the printable area). It draws
// its background and its objects, finds objects under a point and text, writes its page records, and keeps what is
// needed to return to the record it was formatted for: the data source, the record position, the formula variables.
//
// Sections count their references: the page and the generator hold them, and the last release deletes the section.
// One is made for every record, in memory and with a list of objects that sections of written pages gave back.
//
//     RefPtr<PFFormattedSection> instance(new PFFormattedSection(&section, &window, nextState, false));
//     instance->addObject(std::move(formatted));
//     page.addSection(*instance, pageBreak, nullptr);
#pragma once

#include "formula/variables/FLFormulaVariableValues.h"
#include "records/window/DSRecordPosition.h"
#include "records/window/DSRunningTotalContext.h"
#include "records/window/DSRecordWindow.h"
#include "pages/formatted/PFSpareStorage.h"
#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace zentyr {

class CSDrawContext;
class DSDataSourceBase;
class DSGroupAccessor;
using GroupAccessorPtr = std::unique_ptr<DSGroupAccessor>;
class DSRecordWindow;
class DSRunningTotalContext;
class EpfPageWriter;
class FLFormulaVariableValues;
class PFFormattedPage;
class PFFormattedReportObject;
class PFPageStartState;
class RDAreaPair;
class RDSection;
class RDSectionOptionsInstance;

class PFFormattedSection : public CSObject, public RefCounted, public PFSpareBlockMemory
{
    DECLARE_CLASS(PFFormattedSection, CSObject)

public:
    using Objects = std::vector<std::unique_ptr<PFFormattedReportObject>>;

    /// Takes the record information of `window` (which may be null) and one reference on `state`.
    PFFormattedSection(const RDSection* section, DSRecordWindow* window, PFPageStartState* state, bool extra);
    PFFormattedSection(const PFFormattedSection&) = delete;
    PFFormattedSection& operator=(const PFFormattedSection&) = delete;
    ~PFFormattedSection() override;

    /// The section's own split hook: nothing to do.
    virtual Status split(bool& done, TwipsPoint limit, PFPageStartState* state, PFPageStartState* pageState)
    {
        done = false;
        (void)limit, (void)state, (void)pageState;
        return Status::ok;
    }

    // What it is

    const RDSection* getReportSection() const { return m_section; }
    const RDAreaPair* getAreaPair() const { return m_areaPair; }
    bool isExtra() const { return m_extra; }
    bool isReportSection() const;
    bool isPageSection() const;
    bool isGroupSection() const;
    bool isDetailSection() const;
    bool isHeader() const;
    bool isFooter() const;
    /// The section format's underlay-following-sections value; false without a report section.
    bool isUnderlay() const;
    bool isNewPageBefore() const;
    /// 0 for page and report sections, the group level for group sections, the group count + 1 for details.
    int getGroupLevel() const;

    // Objects (relative to the section)

    const Objects& objects() const { return m_objects; }
    /// Room for the objects that its design holds, made once rather than as each is added.
    void reserveObjects(std::size_t count);
    /// An object that continues on the next page marks the section as continuing, but in a page footer.
    void addObject(std::unique_ptr<PFFormattedReportObject> object);
    void removeObject(const PFFormattedReportObject& object);
    int indexOf(const PFFormattedReportObject& object) const;
    /// The last object whose outer rectangle holds the point; lines and boxes are never found.
    PFFormattedReportObject* objectAt(TwipsPoint point) const;

    // Geometry (relative to the page's printable area)

    Twips getX() const { return m_x; }
    Twips getY() const { return m_y; }
    Twips getWidth() const { return m_width; }
    Twips getHeight() const { return m_height; }
    Twips getBottom() const { return m_y + m_height; }
    void setPosition(Twips x, Twips y)
    {
        m_x = x;
        m_y = y;
    }
    void setWidth(Twips width) { m_width = width; }
    void setHeight(Twips height) { m_height = height; }
    Twips getOwnXOffset() const { return m_ownXOffset; }
    void setOwnXOffset(Twips offset) { m_ownXOffset = offset; }
    bool overlapsRows(Twips top, Twips bottom, Twips yOffset) const;
    /// The section's width becomes the largest right edge of the objects that fit within `limit`.
    void recomputeWidth(Twips limit);

    // Page breaks

    bool isContinuedFromPreviousPage() const { return m_continuedFromPrevious; }
    void setContinuedFromPreviousPage(bool on, Twips offset)
    {
        m_continuedFromPrevious = on;
        m_continuedOffset = offset;
    }
    Twips getContinuedOffset() const { return m_continuedOffset; }
    bool continuesOnNextPage() const { return m_continuesOnNext; }
    void setContinuesOnNextPage(bool on) { m_continuesOnNext = on; }
    bool isSplit() const { return m_split; }
    void setSplit(bool on) { m_split = on; }
    bool isSuppressed() const { return m_suppressed; }
    void setSuppressed(bool on) { m_suppressed = on; }
    bool isRepeated() const { return m_repeated; }
    void setRepeated(bool on) { m_repeated = on; }
    bool isFirstInstance() const { return m_firstInstance; }
    void setFirstInstance(bool on) { m_firstInstance = on; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool on) { m_hidden = on; }
    /// Marks set by page composition at group starts and ends, for group navigation.
    bool opensLevel() const { return m_opensLevel; }
    bool closesLevel() const { return m_closesLevel; }
    void setOpensLevel(bool on) { m_opensLevel = on; }
    void setClosesLevel(bool on) { m_closesLevel = on; }
    /// The last piece of a container among the objects, for objects laid out relative to each other.
    PFFormattedReportObject* getLastContainerPiece() const { return m_lastContainerPiece; }
    void setLastContainerPiece(PFFormattedReportObject* piece) { m_lastContainerPiece = piece; }

    std::uint32_t getLevelBitmap() const { return m_levelBitmap; }
    void setLevelBitmap(std::uint32_t bitmap) { m_levelBitmap = bitmap; }
    bool isLevelMarked(const RDSection& section) const;
    /// The first object that stands for the group's value in the group tree: a group-name field or a summary of
    /// this section's group. None outside group sections.
    PFFormattedReportObject* groupAnchor() const;
    /// The value of the section's group at its record as the group tree shows it: for a group section the group of
    /// its level, for a report section the report's root; nothing for other kinds.
    Status groupTreeValue(std::wstring& text) const;
    /// The group of the section's record at the section's own level: the report's for a report section; none for
    /// another section.
    Status groupNode(GroupAccessorPtr& node) const;

    PFFormattedPage* getPage() const { return m_page; }
    void setPage(PFFormattedPage* page) { m_page = page; }

    // Format, state and record

    void setFormat(const RDSectionOptionsInstance* format);
    const RDSectionOptionsInstance* getFormat() const { return m_format.get(); }
    PFPageStartState* getState() const { return m_state.get(); }
    void setState(PFPageStartState* state);
    /// Keeps the state's shared record context, then lets go of the state.
    void finishState();
    /// Forgets the record and, with `window`, takes its data source, numbers and position.
    void setRecordInfo(DSRecordWindow* window);
    std::uint32_t getCurrentRecordNumber() const { return m_currentRecord; }
    std::uint32_t getRecordSequence() const { return m_recordSequence; }
    const DSRecordPosition& getRecordPosition() const { return m_position; }
    DSDataSourceBase* getDataSource() const { return m_dataSource; }
    bool hasWindowContext() const { return m_windowContext.get() != nullptr; }
    void setWindowContext(DSRunningTotalContext* context);
    /// Made on first use over the stored data source and moved to the stored record.
    Status getRecordWindow(DSRecordWindow*& window);

    /// The formula variables of a key (a subreport object, an area); each entry holds a reference.
    void setFormulaVariables(const CSObject* key, FLFormulaVariableValues* manager);
    FLFormulaVariableValues* findFormulaVariables(const CSObject* key) const;
    /// Appends an entry to `into` for each of this section's, each holding its own reference.
    void copyFormulaVariables(PFFormattedSection& into) const;

    // Horizontal pages

    std::size_t copyForHorizontalPages(std::uint32_t further, Twips pageWidth);
    void tellHorizontalPages(Twips pageWidth, std::uint32_t count, bool flag);

    // Drawing, finding and the page records

    void fillBackground(CSDrawContext& context, Twips dx, Twips dy) const;
    Status drawObjects(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag);
    /// A text search goes through a page's sections, and a section's objects, no further than the last position that
    /// a 16-bit word holds.
    static constexpr int lastSearchedIndex = 0xFFFF;
    bool findText(std::wstring_view text, int& startIndex, std::int32_t& position, bool forward, int a, int b);
    Status prepareForEpf(EpfPageWriter& writer) const;
    Status writeToEpf(EpfPageWriter& writer) const;

private:
    bool isWrittenToEpf(const PFFormattedReportObject& object, const EpfPageWriter& writer) const;
    bool writesGroupPath(bool wholePage) const;
    std::uint8_t epfKindFlags(bool wholePage) const;

    struct VariableEntry
    {
        const CSObject* key;
        RefPtr<FLFormulaVariableValues> manager;
    };

    Objects m_objects;
    Twips m_x = 0;
    Twips m_y = 0;
    Twips m_width = 0;
    Twips m_height = 0;
    PFFormattedPage* m_page = nullptr;
    const RDSection* m_section;
    const RDAreaPair* m_areaPair;
    RefPtr<DSRecordWindow> m_window;
    RefPtr<PFPageStartState> m_state;
    RefPtr<const RDSectionOptionsInstance> m_format;
    bool m_continuedFromPrevious = false;
    bool m_continuesOnNext = false;
    bool m_repeated = false;
    bool m_split = false;
    bool m_suppressed = false;
    bool m_hidden = false;
    bool m_opensLevel = false;
    bool m_closesLevel = false;
    bool m_extra;
    bool m_firstInstance = true;
    Twips m_continuedOffset = 0;
    std::uint32_t m_levelBitmap = 0;
    std::vector<VariableEntry> m_variables;
    Twips m_ownXOffset = 0;
    DSDataSourceBase* m_dataSource = nullptr;
    bool m_endOfData = false;
    std::uint32_t m_currentRecord = 0;
    std::uint32_t m_recordSequence = 0;
    RefPtr<DSRunningTotalContext> m_sharedContext;
    DSRecordPosition m_position;
    RefPtr<DSRunningTotalContext> m_windowContext;
    PFFormattedReportObject* m_lastContainerPiece = nullptr;
    /// The writer's number of the group path that the preparation pass registered.
    mutable std::optional<std::size_t> m_groupPathRegistration;
};

} // namespace zentyr
