// A group of a grid: one row or one column, standing for one grouping of records along its axis. It owns its
// condition (what it groups on) and the two objects of its heading: the label field that shows the group's value and
// the total label, a text that reads "Total". It lists the cells that lie on it, in the order of the other axis.
//
// RDGridRow and RDGridColumn derive from it, and the cross-tab and OLAP grid from those. The definition owns its
// groups, numbers them and gives them their heading objects through the style's level formats:
//
//     RETURN_IF_ERROR(row.setLabelFormat(levelFormat ? &levelFormat->label : nullptr));
//     Twips width = row.getOuterWidth();          // the heading width with twice its inset and margin
//
// A group has no margins of its own: it borrows them, and the insets, from the first cell of its band, or of the next
// group that has cells.
#pragma once

#include "fields/values/ValueBytes.h"
#include "model/grid/GridLineKind.h"
#include "model/grid/RDGridGroupCondition.h"
#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class CSArchive;
class CSDrawContext;
class CSRecordStream;
class FieldCollector;
class ObjectInGridFmtOptions;
class RDGridCell;
class RDGridObject;
class RDGridObjectDefinition;
class RDReportObject;
class RDSection;

/// A background colour that is none.
inline constexpr COLORREF noGroupColour = 0xFFFFFFFF;

/// How the designer draws: normally, or without the configured colours (no fills, hint-coloured lines).
inline constexpr int normalDrawing = -1;

/// Which object of a group's heading a container reference names.
enum class GroupObjectSelector : std::uint16_t { totalLabel = 0, label = 1 };
/// The kinds number their own heading objects from here on.
inline constexpr std::uint16_t firstKindObjectSelector = 2;

/// A text lays out again the fields embedded in it; other objects have none.
void refreshEmbeddedFields(RDReportObject& object);

class RDGridGroup : public CSObject
{
    DECLARE_CLASS(RDGridGroup, CSObject)

public:
    RDGridGroup(const RDGridGroup&) = delete;
    RDGridGroup& operator=(const RDGridGroup&) = delete;
    /// Deletes the label, the total label, then the condition; never the cells.
    ~RDGridGroup() override;

    // What the group is

    virtual bool isRow() const { return false; }
    virtual bool isColumn() const { return false; }
    RDGridObjectDefinition* getDefinition() const { return m_definition; }
    void setDefinition(RDGridObjectDefinition* definition) { m_definition = definition; }
    /// The grid object that lays out the definition, or null.
    RDGridObject* getGridObject() const;

    RDGridGroupCondition* getCondition() const { return m_condition.get(); }
    void setCondition(std::unique_ptr<RDGridGroupCondition> condition) { m_condition = std::move(condition); }
    bool hasCondition() const { return m_condition != nullptr; }

    const std::vector<RDGridCell*>& cells() const { return m_cells; }
    std::vector<RDGridCell*>& cells() { return m_cells; }
    /// The cell on this group that lies on the given group of the other axis.
    virtual RDGridCell* getCellFor(const RDGridGroup* other) const;
    void swapCells(std::size_t a, std::size_t b);

    bool showsTotal() const { return m_showsTotal; }
    void setShowsTotal(bool shows) { m_showsTotal = shows; }
    /// Whether the kind may show its total label (the base: yes).
    virtual bool canShowTotal() const { return true; }
    /// What the label shows for a heading of the group: its value (null for the group of other records, `others`).
    /// A grid group shows the value itself; a cross-tab group in specified order shows the name of its group, or a
    /// record's own value (`own`, the heading's second) where the records of no named group keep their own groups.
    virtual ValueBytes makeGroupValue(const ValueBytes& value, bool /*others*/, const ValueBytes& /*own*/) const
    {
        return value;
    }
    /// Whether the group has a total label at this position; the kinds answer.
    virtual bool hasTotalLabelAt(std::size_t /*position*/) const { return m_totalLabel != nullptr; }
    bool isSuppressed() const;
    bool isSpecifiedOrder() const;

    const std::wstring& getAlias() const { return m_alias; }
    void setAlias(std::wstring alias) { m_alias = std::move(alias); }
    /// Renames the alias in every formula of the report that uses it, and tells the grid.
    Status renameAlias(const std::wstring& newAlias);

    COLORREF getBackgroundColour() const { return m_backgroundColour; }
    /// Cut to 24 bits, unless it is none.
    void setBackgroundColour(COLORREF colour);

    std::uint8_t getPosition() const { return m_position; }
    /// Tells the condition too.
    virtual void setPosition(std::uint8_t position);
    std::uint16_t getDrawingPosition() const { return m_drawingPosition; }
    void setDrawingPosition(std::uint16_t position) { m_drawingPosition = position; }
    /// The group after this one in its list; null for the last.
    virtual RDGridGroup* getNextGroup() const { return nullptr; }

    // Geometry, inside the grid object: the band that the group's cells fill, and its heading

    TwipsPoint getPositionInGrid() const { return m_origin; }
    TwipsSize getSize() const { return m_size; }
    TwipsRect getRect() const { return TwipsRect::at(m_origin, m_size); }
    void setSize(TwipsSize size) { m_size = size; }
    virtual void setX(Twips x) { m_origin.x = x; }
    virtual void setY(Twips y) { m_origin.y = y; }
    TwipsSize getHeadingSize() const { return m_headingSize; }
    void setHeadingSize(TwipsSize size) { m_headingSize = size; }

    Twips getHorizontalMargin() const;
    Twips getVerticalMargin() const;
    Twips getHorizontalInset() const;
    Twips getVerticalInset() const;
    Twips getOuterWidth() const;
    Twips getOuterHeight() const;
    void setOuterWidth(Twips width);
    void setOuterHeight(Twips height);
    Twips getLabelOuterWidth() const;
    Twips getLabelOuterHeight() const;
    Twips getTotalOuterWidth() const;
    Twips getTotalOuterHeight() const;
    void fitObjectsToHeight();
    void fitObjectsToWidth();
    void setTotalWidth(Twips width);
    void setTotalHeight(Twips height);
    TwipsRect getTotalRect() const;
    TwipsRect getLabelRect() const;
    void resizeToDefaults();
    /// After a pivot, across the band of the group's new axis the heading objects take the size that new ones have
    /// there: a row's label its preferred width, a column's label its preferred height and its total label the height
    /// of a new one. Along the band the layout fits them.
    void resizeAcrossNewAxis();
    void setCellsVerticalInset(Twips inset);
    void setCellsHorizontalInset(Twips inset);
    RDGridCell* getTallestCell() const;
    RDGridCell* getWidestCell() const;

    /// Lays out the cells and takes the band's size from them.
    virtual void measure() {}
    /// Places the label and the total label inside the heading area whose far edge is at (x, y).
    virtual void placeObjects(Twips /*x*/, Twips /*y*/) {}
    /// Whether a cell holds the object and takes the rectangle; every cell of the group then takes that size.
    virtual bool resizeObject(const RDReportObject& object, const TwipsRect& rect);
    /// Every cell takes the rectangle's size.
    virtual void setCellsRect(const TwipsRect& rect);

    // The heading's objects

    RDReportObject* getLabel() const { return m_label.get(); }
    RDReportObject* getTotalLabel() const { return m_totalLabel.get(); }
    void setLabel(std::unique_ptr<RDReportObject> label) { m_label = std::move(label); }
    void setTotalLabel(std::unique_ptr<RDReportObject> label) { m_totalLabel = std::move(label); }
    /// Makes the total label, with the format or the default look.
    virtual Status setTotalLabelFormat(const ObjectInGridFmtOptions* format);
    /// Makes the label field for the condition's field; without a field the label stays as it is.
    virtual Status setLabelFormat(const ObjectInGridFmtOptions* format);
    /// Becomes the group that `source` was: its condition (when it has one), cells, geometry, heading objects, alias,
    /// colour and numbers move here, and `source` is left owning nothing. The cells still name `source` as their
    /// group: the definition that swaps the two points them here.
    void takeOver(RDGridGroup& source);
    void bindLabel();
    virtual Status setSection(RDSection* section);
    void updateTotalLabel();
    void updateObjectFields();
    virtual bool ownsObject(const RDReportObject& object) const;
    /// The selector of the object in its heading, for a container reference or a locator.
    virtual bool getObjectRef(const RDReportObject& object, std::uint16_t& selector) const;
    virtual RDReportObject* getObjectByRef(std::uint16_t selector) const;
    void collectConditionField(FieldCollector& collector, bool flag) const;

    // Designer drawing; the rows and columns draw, the base does nothing

    virtual void drawBand(CSDrawContext& /*context*/, TwipsPoint /*origin*/, bool /*noFill*/) {}
    virtual void drawHeading(CSDrawContext& /*context*/, TwipsPoint /*origin*/, int /*mode*/) {}
    virtual void drawHeadingLines(CSDrawContext& /*context*/, TwipsPoint /*origin*/, int /*mode*/) {}
    virtual void drawLabelEdge(CSDrawContext& /*context*/, TwipsPoint /*origin*/, bool /*farEdge*/) {}
    /// The line along the band under (or beside) its cells, which the grid object draws.
    virtual void drawCellBandLine(CSDrawContext& /*context*/, TwipsPoint /*origin*/, int /*mode*/) {}

    // Stored forms. Each gives the first failure of its stream and stops there.

    /// Record 203; the rows and columns wrap it in their own.
    Status writeRecords(CSRecordStream& stream) const override;
    virtual Status readRecords(CSRecordStream& stream);
    /// After the group's record: the condition's records, the label's and the total label's.
    Status readObjects(CSRecordStream& stream);
    /// The copies of the clipboard and of undo.
    virtual Status store(CSArchive& archive) const;
    virtual Status load(CSArchive& archive);
    /// The form of older report files, loaded only: Status::notSupported when storing.
    Status serialize(CSArchive& archive) override;
    /// The older form of the cross-tab's groups, whose options object stands where the condition does.
    Status serializeLegacyWithOptions(CSArchive& archive, CSObject& options);

protected:
    RDGridGroup() = default;

    /// What a row and a column share, each along its own axis. The cell of this group that crosses `other`.
    RDGridCell* findCellCrossing(const RDGridGroup* other) const;
    /// The group after this one in its list, null at the end.
    template <class Group>
    RDGridGroup* nextIn(const std::vector<Group*>& groups) const
    {
        const auto found = std::ranges::find(groups, this);
        return found == groups.end() || found + 1 == groups.end() ? nullptr : *(found + 1);
    }
    /// Lays the cells out; along the band the size is the cells' lengths and the lines `between` them, across it the
    /// first cell's that is not 0.
    void measureCells(bool alongWidth, GridLineKind between);

    /// Fills the band, hatched when the group is suppressed, else in its colour unless `noFill`.
    void fillArea(CSDrawContext& context, const TwipsRect& area, bool noFill) const;
    /// The label and the total label draw themselves.
    void drawHeadingObjects(CSDrawContext& context, TwipsPoint origin, int mode);
    RDGridGroup(RDGridObjectDefinition* definition, std::uint8_t position)
        : m_definition(definition), m_position(position)
    {}

    /// The widths of the insets and margins on both sides, across and along.
    Twips horizontalAllowance() const { return 2 * (getHorizontalInset() + getHorizontalMargin()); }
    Twips verticalAllowance() const { return 2 * (getVerticalInset() + getVerticalMargin()); }

private:
    /// The first cell of this group's band, or of the next group's that has one.
    const RDGridCell* marginCell() const;
    Status writeGroupRecord(CSRecordStream& stream) const;
    Status readGroupRecord(CSRecordStream& stream);
    /// The older files' form; `options` stands where the condition does in the cross-tab's.
    Status loadLegacy(CSArchive& archive, CSObject* options);
    /// A heading object of the older form: a flag, then, where it is set, the object's copy, position and size.
    /// Leaves the copy empty where none was stored.
    Status loadHeadingObject(CSArchive& archive, std::unique_ptr<RDReportObject>& copy, TwipsPoint& position,
                             TwipsSize& size);
    /// The height of a new total label.
    Twips totalLabelHeight() const;
    Status loadLabel(CSArchive& archive);
    Status loadTotalLabel(CSArchive& archive);

    std::unique_ptr<RDGridGroupCondition> m_condition;
    std::vector<RDGridCell*> m_cells;
    TwipsPoint m_origin;
    TwipsSize m_size;
    std::unique_ptr<RDReportObject> m_label;
    std::unique_ptr<RDReportObject> m_totalLabel;
    TwipsSize m_headingSize;
    bool m_showsTotal = true;
    RDGridObjectDefinition* m_definition = nullptr;
    std::wstring m_alias;
    COLORREF m_backgroundColour = noGroupColour;
    std::uint8_t m_position = 0;
    std::uint16_t m_drawingPosition = 0;
    // Whether the stored group had its label and its total label, read before the objects themselves.
    bool m_hasStoredLabel = false;
    bool m_hasStoredTotalLabel = false;
};

} // namespace zentyr
