// The section heading of an OLAP grid on a page: one row for each line of the heading's layout, each row holding the
// formatted labels of its line, whose texts are the members that the grid's slice stands for at the record (the first
// non-empty value of the slice's level fields, the parameter's value, or the slice's member), after the dimension's
// caption and " = " when the heading asks for it.
//
// The formatted OLAP grid makes it through the heading's report object, formats its rows in the room that the page
// leaves, from the row that the page goes on with, then draws it, writes it after its own records and searches it.
//
//     std::unique_ptr<PFFormattedReportObject> made;
//     RETURN_IF_ERROR(heading.createFormattedObject(made, window));
//     auto& formatted = static_cast<PFFormattedOlapGridSectionHeadingObject&>(*made);
//     formatted.setParentGrid(&grid);
//     RETURN_IF_ERROR(formatted.formatRows(request, dropped, 0));
//     RETURN_IF_ERROR(formatted.writeToEpf(writer, 0, 0));          // record 85, the labels' records, record 86
#pragma once

#include "pages/formatted/PFFormattedReportObject.h"
#include "pages/formatted/PFFormattedTextObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class PFFormattedOlapGridSectionHeadingObject;
class RDOlapGridSectionHeadingObject;
class RDSectHeadElement;
class RDSectHeadLine;

/// The formatted label of one heading element: it shows the caption that it composes for the record in place of the
/// label's own text, which stays as it is. Its page records always carry its lines, so that a page shows the caption
/// and not the text of the label's definition.
class PFFormattedOlapHeadingTextObject final : public PFFormattedTextObject
{
    DECLARE_CLASS(PFFormattedOlapHeadingTextObject, PFFormattedTextObject)

public:
    PFFormattedOlapHeadingTextObject(const RDTextObject& label, PFFormattedSection* section)
        : PFFormattedTextObject(label, section)
    {}

    void setOwner(const PFFormattedOlapGridSectionHeadingObject* owner) { m_owner = owner; }
    void setDescriptor(RDSectHeadElement* element) { m_element = element; }
    const std::wstring& getCaption() const { return m_caption; }

    /// The member's text at the record, after the dimension's caption and " = " with `withDimension`; the label is
    /// formatted with it. "Not supported." without a descriptor.
    Status composeCaption(DSRecordWindow* window, bool withDimension);

    /// Searches the caption; nothing before the label is laid out.
    bool findText(std::wstring_view text, std::int32_t& position, bool forward, int a, int b) override;

protected:
    RDTextObject::Overrides formattingOverrides() const override;

private:
    Status memberText(DSRecordWindow* window, std::wstring& text) const;

    RDSectHeadElement* m_element = nullptr;
    std::wstring m_caption;
    bool m_composed = false;
    const PFFormattedOlapGridSectionHeadingObject* m_owner = nullptr;
};

/// One row of the heading on the page: the formatted labels of one line.
class PFFormattedOlapHeadingRow final : public CSObject
{
public:
    PFFormattedOlapHeadingRow(const PFFormattedOlapGridSectionHeadingObject* owner, const RDSectHeadLine* line,
                              Twips height, Twips x, Twips y)
        : m_owner(owner), m_line(line), m_height(height), m_x(x), m_y(y)
    {}

    const RDSectHeadLine* getLine() const { return m_line; }
    const std::vector<std::unique_ptr<PFFormattedReportObject>>& elements() const { return m_elements; }
    Twips getX() const { return m_x; }
    Twips getY() const { return m_y; }
    Twips getHeight() const { return m_height; }
    void setHeight(Twips height) { m_height = height; }
    Twips getBottom() const { return m_y + m_height; }
    bool isEmpty() const { return m_empty; }
    bool continuesOnNextPage() const { return m_continues; }

    /// Formats the labels of the line at the row's place; a label that goes on from the page before goes on from its
    /// state. `onlyContinuing`: a row that the page before cut, of which only the labels that go on are left.
    Status format(const PFFormatRequest& request, const RDOlapGridSectionHeadingObject& heading, bool onlyContinuing);

private:
    friend class PFFormattedOlapGridSectionHeadingObject;

    const PFFormattedOlapGridSectionHeadingObject* m_owner;
    const RDSectHeadLine* m_line;
    std::vector<std::unique_ptr<PFFormattedReportObject>> m_elements;
    Twips m_height;
    Twips m_x;
    Twips m_y;
    bool m_empty = false;
    bool m_continues = false;
};

class PFFormattedOlapGridSectionHeadingObject final : public PFFormattedReportObject
{
    DECLARE_CLASS(PFFormattedOlapGridSectionHeadingObject, PFFormattedReportObject)

public:
    PFFormattedOlapGridSectionHeadingObject(const RDOlapGridSectionHeadingObject& heading, PFFormattedSection* section);
    ~PFFormattedOlapGridSectionHeadingObject() override;

    const RDOlapGridSectionHeadingObject& getHeading() const;
    void setParentGrid(const PFFormattedReportObject* grid) { m_parentGrid = grid; }
    const PFFormattedReportObject* getParentGrid() const { return m_parentGrid; }
    const std::vector<std::unique_ptr<PFFormattedOlapHeadingRow>>& rows() const { return m_rows; }
    /// The first row of the heading's lines that this page did not finish.
    std::uint16_t getNextRow() const { return m_nextRow; }
    /// Cleared once the heading stopped at the bottom of a page.
    bool isUntouched() const { return m_untouched; }
    /// Whether the heading asks for the dimension's caption before each member.
    bool showsDimensionCaptions() const;

    /// What the page before printed of the section that goes on here, above an object at `y` of it that this page
    /// starts: the room of this page does not count it, and the object's place in the section does.
    static Twips printedAbove(const PFFormatRequest& request, const PFFormattedReportObject& object, Twips y);
    /// Lays the rows out from `firstRow` down to the room's bottom. "Not supported." when the first row does not fit on
    /// a page that the heading starts at the top of.
    Status formatRows(const PFFormatRequest& request, bool& dropped, std::uint16_t firstRow);
    /// The rows are formatted by formatRows; formatting the heading as an object formats them all.
    Status format(const PFFormatRequest& request, bool& dropped) override;
    Status split(const PFSplitRequest& request, bool& done) override;

    /// The label under the point with its running number over the rows, else the heading itself with -1; false outside
    /// the heading.
    bool elementAt(TwipsPoint point, std::int32_t& element, std::int32_t& second,
                   PFFormattedReportObject*& object) const;
    /// The first row whose bottom is below `y`; `inGap` when `y` lies above that row's top.
    bool rowAt(Twips y, PFFormattedOlapHeadingRow*& row, std::size_t& index, bool& inGap) const;
    /// Moves the heading and its labels.
    void shiftBy(TwipsSize by);

    Status drawContent(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag, int extra) override;
    Status prepareForEpf(EpfPageWriter& writer) const override;
    Status writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const override;

private:
    /// Names the heading's row that the next page starts with in the next page's state of the grid, and whether a page
    /// bottom cut it.
    Status recordNextRow(PFPageStartState* next, std::uint16_t row, bool rowCut);
    /// Cuts the labels of `row` that reach past the limit; `cut` is cleared, and the states of the labels cut taken
    /// back, when one of them cannot be cut.
    Status splitRow(PFFormattedOlapHeadingRow& row, const PFSplitRequest& request, bool& cut);

    const PFFormattedReportObject* m_parentGrid = nullptr;
    std::vector<std::unique_ptr<PFFormattedOlapHeadingRow>> m_rows;
    std::uint16_t m_nextRow = 0;
    bool m_untouched = true;
};

} // namespace zentyr
