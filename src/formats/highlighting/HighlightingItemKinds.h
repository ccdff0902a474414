// The three kinds of highlighting item of a field object, by the value that they compare. All three are of the runtime
// class HighlightingItem and tell themselves apart by their kind tests.
#pragma once

#include "fields/FieldUse.h"
#include "formats/highlighting/HighlightingItem.h"
#include "formats/highlighting/HighlightingValueKinds.h"

#include <string>

namespace zentyr {

/// Compares the value that the object shows ("CurrentFieldValue"). It is all that the oldest form knows.
class CurrentValueHighlightingItem final : public HighlightingItem
{
public:
    std::unique_ptr<HighlightingItem> clone() const override
    {
        return std::make_unique<CurrentValueHighlightingItem>(*this);
    }

    std::wstring leftOperandText() const override { return L"CurrentFieldValue"; }
    std::wstring displayName() const override;
    LRESULT selectInList(HWND comboBox, LPARAM& data) const override;
    bool hasNumericValues() const override;
    /// Follows the shown field: its end ends the item, and a new value type converts the values.
    HighlightingReaction onFieldEvent(CSObject& sender, Notice notice, RDFieldDefinition* shownField) override;
    bool isCurrentValueItem() const override { return true; }

    /// Both values numeric: the oldest form, a bare body with the values as texts. Otherwise a record 340.
    Status writeItemRecords(CSRecordStream& stream, const RDReportObject& owner) const override;
    Status storeToArchive(CSArchive& archive) const override;

    Status readItemRecords(CSRecordStream& stream) { return readItemBody(stream); }
    Status readOldestForm(CSRecordStream& stream, ValueType ownerType) { return readOldestBody(stream, ownerType); }
    Status loadFromArchive(CSArchive& archive) { return loadCommon(archive); }
};

/// Compares the value of a cross-tab's row or column, named as the grid names its groups.
class GridValueHighlightingItem final : public HighlightingItem
{
public:
    explicit GridValueHighlightingItem(std::wstring name = {}) : m_name(std::move(name)) {}

    const std::wstring& getName() const { return m_name; }
    void setName(std::wstring name) { m_name = std::move(name); }

    std::unique_ptr<HighlightingItem> clone() const override
    {
        return std::make_unique<GridValueHighlightingItem>(*this);
    }

    std::wstring leftOperandText() const override;
    std::wstring displayName() const override { return m_name; }
    LRESULT selectInList(HWND comboBox, LPARAM& data) const override;
    HighlightingReaction onFieldEvent(CSObject&, Notice, RDFieldDefinition*) override
    {
        return HighlightingReaction::none;
    }
    bool isGridValueItem() const override { return true; }

    Status writeItemRecords(CSRecordStream& stream, const RDReportObject& owner) const override;
    Status storeToArchive(CSArchive& archive) const override;

    Status readItemRecords(CSRecordStream& stream);
    Status loadFromArchive(CSArchive& archive);

private:
    std::wstring m_name;
};

/// Compares the value of another field of the report, of which it holds a use. A null value never highlights.
class FieldValueHighlightingItem final : public HighlightingItem
{
public:
    explicit FieldValueHighlightingItem(RDFieldDefinition* field = nullptr) : m_field(field) {}

    void setComparedField(RDFieldDefinition* field) { m_field.reset(field); }
    RDFieldDefinition* getComparedField() const override { return m_field.get(); }

    std::unique_ptr<HighlightingItem> clone() const override
    {
        return std::make_unique<FieldValueHighlightingItem>(*this);
    }

    std::wstring leftOperandText() const override;
    std::wstring displayName() const override;
    LRESULT selectInList(HWND comboBox, LPARAM& data) const override;
    /// Follows the compared field: its end, its removal or a change of a parameter's options ends the item, and a new
    /// value type converts the values.
    HighlightingReaction onFieldEvent(CSObject& sender, Notice notice, RDFieldDefinition* shownField) override;
    bool isFieldValueItem() const override { return true; }

    Status writeItemRecords(CSRecordStream& stream, const RDReportObject& owner) const override;
    Status storeToArchive(CSArchive& archive) const override;

    Status readItemRecords(CSRecordStream& stream, RDReportObject& owner);
    Status loadFromArchive(CSArchive& archive, RDReportObject& owner);

private:
    FieldUse m_field;
};

} // namespace zentyr
