// One rule of a field object's highlighting: a condition on a value, and the look that the object has while it holds.
// The object owns its items, and an item owns its two values.
//
// The condition compares a value with one comparison value, or with two for the range operators, under an operator.
// The compared value is the object's own (CurrentValueHighlightingItem), a value of a cross-tab's row or column
// (GridValueHighlightingItem) or another field's (FieldValueHighlightingItem). The effect is a border style, a font
// colour, a background colour and a font style, each of which may leave the object's own as it is.
//
// Items never act by themselves: the object turns its list into formulas of its border and its font and colour
// (getRule, HighlightingFormulas.h), in which the first item whose condition holds decides.
//
// Stored forms: records 191 and 340 to 342 (HighlightingRecords.h), and an archive form for copies.
#pragma once

#include "formats/GeneratedFormulaText.h"
#include "formats/highlighting/HighlightingValue.h"
#include "formats/object/HighlightingFormulas.h"
#include "support/objects/CSObject.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace zentyr {

class RDFieldDefinition;
class RDReportObject;

/// What a change of a field means for an item.
enum class HighlightingReaction { none = 0, remove = 1, changed = 2 };

class HighlightingItem : public CSObject
{
    DECLARE_CLASS(HighlightingItem, CSObject)

public:
    HighlightingItem() = default;
    HighlightingItem(const HighlightingItem& other);
    HighlightingItem& operator=(const HighlightingItem&) = delete;

    /// Reads the next item record of any kind, passing over records of other tags. `owner` is the field object
    /// whose items these are: the oldest form takes its values' type from the object's field, and a compared field
    /// is found in its report.
    static Status readItem(CSRecordStream& stream, std::unique_ptr<HighlightingItem>& item, RDReportObject& owner);
    static Status readItemFromArchive(CSArchive& archive, RDReportObject& owner,
                                      std::unique_ptr<HighlightingItem>& item);

    virtual std::unique_ptr<HighlightingItem> clone() const = 0;

    // The condition and the effect

    HighlightOperator getOperator() const { return m_operator; }
    void setOperator(HighlightOperator comparison) { m_operator = comparison; }
    HighlightingValue* getLowerValue() const { return m_lower.get(); }
    HighlightingValue* getUpperValue() const { return m_upper.get(); }
    /// The item takes the value, and lets the one that it held go.
    void setLowerValue(std::unique_ptr<HighlightingValue> value) { m_lower = std::move(value); }
    void setUpperValue(std::unique_ptr<HighlightingValue> value) { m_upper = std::move(value); }

    HighlightBorder getBorderStyle() const { return m_border; }
    void setBorderStyle(HighlightBorder border) { m_border = border; }
    COLORREF getFontColour() const { return m_fontColour; }
    void setFontColour(COLORREF colour) { m_fontColour = colour; }
    COLORREF getBackgroundColour() const { return m_backColour; }
    void setBackgroundColour(COLORREF colour) { m_backColour = colour; }
    HighlightFontStyle getFontStyle() const { return m_fontStyle; }
    void setFontStyle(HighlightFontStyle style) { m_fontStyle = style; }

    /// Converts both values to `type` where both can be; otherwise both become defaults of the type. False when the
    /// type has no kind of value, and the item is left without values.
    bool changeValueType(ValueType type);

    /// The condition as formula text, and the effect.
    HighlightingRule getRule() const;

    // What each kind says

    /// How a formula names the compared value.
    virtual std::wstring leftOperandText() const = 0;
    /// How the highlighting dialog names the compared value.
    virtual std::wstring displayName() const = 0;
    /// The entry of the dialog's "Value of" list that names the compared value, with its data; -1 when there is none.
    virtual LRESULT selectInList(HWND comboBox, LPARAM& data) const;

    /// The field whose value is compared, if that is not the one shown.
    virtual RDFieldDefinition* getComparedField() const { return nullptr; }
    /// Whether the item compares the shown value with numbers, the only kind that the oldest form holds.
    virtual bool hasNumericValues() const { return false; }
    virtual HighlightingReaction onFieldEvent(CSObject& sender, Notice notice, RDFieldDefinition* shownField) = 0;

    virtual bool isCurrentValueItem() const { return false; }
    virtual bool isGridValueItem() const { return false; }
    virtual bool isFieldValueItem() const { return false; }
    virtual bool isChartItem() const { return false; }

    virtual Status writeItemRecords(CSRecordStream& stream, const RDReportObject& owner) const = 0;
    virtual Status storeToArchive(CSArchive& archive) const = 0;

protected:
    /// `valuesAsText` writes the values as formula texts, in the oldest form; otherwise as value records.
    Status writeItemBody(CSRecordStream& stream, bool valuesAsText) const;
    /// A body 191 with the values as records.
    Status readItemBody(CSRecordStream& stream);
    /// The body of the oldest form, of a record 191 that is open; the values are of the owner field's type.
    Status readOldestBody(CSRecordStream& stream, ValueType ownerType);

    /// The kind word and the part that every kind has.
    Status storeCommon(CSArchive& archive, std::uint16_t kindWord) const;
    Status loadCommon(CSArchive& archive);

    /// Answers event 4 of the field whose value is compared.
    HighlightingReaction followValueType(const RDFieldDefinition& field);

private:
    HighlightOperator m_operator = HighlightOperator::equal;
    std::unique_ptr<HighlightingValue> m_lower;
    std::unique_ptr<HighlightingValue> m_upper;
    HighlightBorder m_border = HighlightBorder::unchanged;
    COLORREF m_fontColour = 0;
    COLORREF m_backColour = 0;
    HighlightFontStyle m_fontStyle = HighlightFontStyle::unchanged;
};

using HighlightingItems = std::vector<std::unique_ptr<HighlightingItem>>;

} // namespace zentyr
