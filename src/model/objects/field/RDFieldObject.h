// Prints the value of one field, in a value format, a font and a colour of its own.
//
// The object keeps its field in use and follows it: a new value type converts the format, and when the field goes the
// object has the report delete it, together with its heading.
#pragma once

#include "fields/FieldRef.h"
#include "fields/ValueType.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/field/HighlightingRules.h"

namespace zentyr {

class DSFieldDataValue;
class FormattedValueText;
class RDFieldFormatInstance;

/// How a new field object looks. The formats are copied, and one that is missing is the default.
struct FieldObjectStyle
{
    LogicalFont* font = nullptr;
    COLORREF colour = RGB(0, 0, 0);
    const RDReportObjectFormat* objectFormat = nullptr;
    const RDAdornmentType* border = nullptr;
    const RDFieldFormat* fieldFormat = nullptr;
};

/// What lays out one instance of a field object.
enum class FieldFormatterKind { none, singleLine, multiLine };

class RDFieldObject : public RDReportObject
{
    DECLARE_PERSISTENT_CLASS(RDFieldObject, RDReportObject)

public:
    RDFieldObject();
    /// With `makeName` the name is generated at once, so that objects are numbered in the order of their making. A memo
    /// that is given an object format can grow whatever that says.
    RDFieldObject(RDSection* section, RDFieldDefinition& field, const FieldObjectStyle& style, bool makeName = true);
    ~RDFieldObject() override;

    // The field

    RDFieldDefinition* getFieldDefinition() const override { return m_field.get(); }
    /// Gives the last failure of compiling the formats' formulas for the field, which is shown even so.
    Status setFieldDefinition(RDFieldDefinition* field);
    /// ValueType::unknown without a field.
    ValueType getValueType() const;
    /// The type that the field's values have (a group's name is a text); ValueType::unknown without a field.
    ValueType getDataValueType() const;

    /// What the generated name of an object that shows this field begins with.
    static std::wstring baseNameFor(const RDFieldDefinition* field);

    // Formats. A setter takes a copy, and ties the copy's formulas to this object and its field.

    RDFontColour* getFontColour() const override;
    LogicalFont* getFont() const override;
    Status setFontColour(const RDFontColour& fontColour) override;
    Status setTextColour(COLORREF colour);
    RDFieldFormat* getFieldFormatOptions() const override;
    Status setFieldFormat(const RDFieldFormat& format);
    /// Takes the object format, field format, border, font and colour of `model`, which need not show a field.
    Status takeLookOf(const RDReportObject& model);

    const HighlightingItems& getHighlightingItems() const { return m_highlighting.items(); }
    Status setHighlightingItems(const HighlightingItems& items);

    /// The size that the object should have once this font replaces its own.
    TwipsSize fitSizeToFont(const LogicalFont& newFont) const;

    /// What the designer shows: the field's name or a sample value, as the options say. `context` may be null.
    Status buildDesignerText(FormattedValueText& text, CSDrawContext* context) const;

    // Formatting pages. `format` has been evaluated for the value.

    FieldFormatterKind chooseFormatter(const RDFieldFormatInstance& format) const;
    /// Whether the value prints as nothing: null, empty, or a zero that is suppressed.
    bool isBlankValue(const void* value, const RDFieldFormatInstance& format) const;
    /// Whether `value`, the field's at the window's record, repeats the record before it where the format hides
    /// repeated values.
    Status repeatsPreviousRecord(RDFieldDefinition& field, const DSFieldDataValue* value,
                                 const RDFieldFormatInstance& format, DSRecordWindow& window, bool& repeated) const;

    // RDReportObject
    const ObjectKindRow& kind() const override;
    bool isTransferable() const override { return true; }
    bool hasInterpretedText() const override;
    bool canGrowApplies() const override;
    bool hasObjectFormatText(std::wstring& text) const override;
    Status setContainerSection(RDSection* section) override;

    std::optional<TwipsSize> getNaturalSize() const override;
    std::optional<Twips> getBaseline() const override;
    void applyIndentMinimum(TwipsSize& size) const override;

    void collectFieldReferences(FieldCollector& collector) const override;
    bool isExportedWhenHidden() const override;
    bool hasPrintTimeSideEffects() const override;
    bool assignsSharedVariable() const override;

    /// A group's name follows the system defaults of the type that it has now.
    Status validate() override;
    Status applyGroupNameDefaults() override;
    void refreshDefaultFormats() override;
    bool hasRuntimeOverrides() const override;
    void clearRuntimeOverrides() override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    Status drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour) override;
    Status createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window) override;
    Status writePageRecord(CSRecordStream& stream) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readObjectRecords(CSRecordStream& stream, RDSection& section) override;
    Status serialize(CSArchive& archive) override;
    Status store(CSArchive& archive) const override;
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;

protected:
    std::wstring getBaseName() const override;

    Status writeBody(CSRecordStream& stream) const;
    Status readBody(CSRecordStream& stream, RDSection& section, std::size_t& highlightingCount);
    Status writePartRecords(CSRecordStream& stream) const override;
    Status readContentRecords(CSRecordStream& stream, RDSection& section, std::size_t highlightingCount);

    FieldFormatterKind formatterForType() const;

    /// The field is going away. This may destroy the object.
    virtual void removeFromReport();

private:
    Status attachFormulas();
    Status rebuildHighlighting() { return m_highlighting.rebuildFormulas(*m_fontColour, designAdornment()); }
    /// Replaces the items by those read, and makes their formulas.
    Status adoptHighlightingItems(HighlightingItems items);
    Status loadFieldAndFormats(CSArchive& archive, RDSection& section);
    /// False for a format that does not follow them.
    bool followSystemDefaults();
    void followValueType(ValueType oldType);
    bool showsGroupName() const;
    bool showsPercentage() const;
    Status writeFieldFormat(CSRecordStream& stream) const;

    FieldRef<> m_field{this};
    std::unique_ptr<RDFontColour> m_fontColour;
    std::unique_ptr<RDFieldFormat> m_fieldFormat;
    HighlightingRules m_highlighting{*this};

    RefPtr<RDFontColour> m_runtimeFontColour;
    RefPtr<RDFieldFormat> m_runtimeFieldFormat;
};

} // namespace zentyr
