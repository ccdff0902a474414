// A condition on the values of one field of a chart, and the colour that a riser takes while it holds. The chart owns
// its items and asks them directly (colourFor): they are never turned into formulas, and their four attributes stay 0.
//
// An item holds a use of its field. A summary over a value grid is not stored with the item: the chart gives it the
// field again after loading (setField). Its record is a 191 of its own (HighlightingRecords.h).
#pragma once

#include "fields/FieldUse.h"
#include "formats/highlighting/HighlightingItem.h"

namespace zentyr {

class RDFieldManager;
class RDReportDefinition;

class ChartHighlightingItem final : public HighlightingItem
{
public:
    /// The colour that no condition gives.
    static constexpr COLORREF noColour = 0xFF000000;

    ChartHighlightingItem() = default;
    ChartHighlightingItem(RDFieldDefinition* field, COLORREF colour) : m_field(field), m_colour(colour) {}

    /// Reads a chart item's record 191; the fields are those of `fields`' report.
    static Status readItem(CSRecordStream& stream, RDFieldManager& fields,
                           std::unique_ptr<ChartHighlightingItem>& item);
    /// The summary of a stored reference is made for the group of its level in `report`.
    static Status readItemFromArchive(CSArchive& archive, RDReportDefinition& report,
                                      std::unique_ptr<ChartHighlightingItem>& item);

    RDFieldDefinition* getField() const { return m_field.get(); }
    /// Takes a use of the new field, then lets the old one's go.
    void setField(RDFieldDefinition* field) { m_field.reset(field); }
    COLORREF getColour() const { return m_colour; }
    void setColour(COLORREF colour) { m_colour = colour; }
    void swapValues();

    /// The item's colour when `value` of `type` (numbers in hundredths) of `field` meets the condition, else
    /// noColour. A summary matches an equal summary; any other field only itself. An empty value meets only "equal"
    /// and "not equal".
    COLORREF colourFor(const RDFieldDefinition* field, const void* value, ValueType type, bool caseSensitive) const;

    /// False for a field that is evaluated while the records print, which a chart cannot colour by.
    bool isFieldValid() const;

    std::unique_ptr<HighlightingItem> clone() const override { return std::make_unique<ChartHighlightingItem>(*this); }
    /// Another chart item of an equal field, operator, values and colour.
    bool isEqual(const CSObject& other) const override;
    std::wstring leftOperandText() const override;
    std::wstring displayName() const override;
    LRESULT selectInList(HWND comboBox, LPARAM& data) const override;
    HighlightingReaction onFieldEvent(CSObject&, Notice, RDFieldDefinition*) override
    {
        return HighlightingReaction::none;
    }
    bool isChartItem() const override { return true; }

    Status writeItemRecords(CSRecordStream& stream, const RDReportObject& owner) const override;
    Status writeItemRecords(CSRecordStream& stream, RDFieldManager& fields) const;
    Status storeToArchive(CSArchive& archive) const override;

private:
    bool holds(const HighlightingValue& value) const;

    FieldUse m_field;
    COLORREF m_colour = 0;
};

} // namespace zentyr
