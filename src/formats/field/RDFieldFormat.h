// How a field's value is written: one format for each kind of value, so that a field can change its type and keep its
// format. A field object, a field in a text or a cell of a grid owns one, which starts from RDDefaultFieldFormats.
//
//     format.number().setDecimalPlaces(0);
//     format.date().setConditionFormula(formula, FormatPropertyId::yearType);
#pragma once

#include "fields/ValueType.h"
#include "formats/field/RDFieldFormatInstance.h"

#include <memory>

namespace zentyr {

struct IExternalFormatTarget;

/// Whether a comparison of field formats looks at the paragraph options.
enum class StringOptions : bool { ignore, compare };

/// The kinds that a value of the type is written with, in the order of evaluation; none for BLOBs and pictures.
std::span<const FieldFormatKind> kindsOfValueType(ValueType type);

class RDFieldFormat final : public RDFieldFormatInstance
{
    DECLARE_PERSISTENT_CLASS(RDFieldFormat, RDFieldFormatInstance)

public:
    RDFieldFormat();
    RDFieldFormat(const RDFieldFormat& other);
    RDFieldFormat& operator=(const RDFieldFormat& other);
    ~RDFieldFormat() override;

    RDCommonFieldFormat& common() { return m_own.common; }
    RDNumericFieldFormat& number() { return m_own.number; }
    RDNumericFieldFormat& currency() { return m_own.currency; }
    RDBooleanFieldFormat& boolean() { return m_own.boolean; }
    RDDateFieldFormat& date() { return m_own.date; }
    RDTimeFieldFormat& time() { return m_own.time; }
    RDDateTimeFieldFormat& dateTime() { return m_own.dateTime; }
    RDStringFieldFormat& string() { return m_own.string; }
    /// The currency kind for a currency amount, and otherwise the number kind.
    RDNumericFieldFormat& numeric(ValueType type) { return type == ValueType::currency ? currency() : number(); }
    RDFormatOptionsBase& kind(FieldFormatKind kind);

    const RDCommonFieldFormat& common() const { return m_own.common; }
    const RDNumericFieldFormat& number() const { return m_own.number; }
    const RDNumericFieldFormat& currency() const { return m_own.currency; }
    const RDBooleanFieldFormat& boolean() const { return m_own.boolean; }
    const RDDateFieldFormat& date() const { return m_own.date; }
    const RDTimeFieldFormat& time() const { return m_own.time; }
    const RDDateTimeFieldFormat& dateTime() const { return m_own.dateTime; }
    const RDStringFieldFormat& string() const { return m_own.string; }
    const RDNumericFieldFormat& numeric(ValueType type) const;
    const RDFormatOptionsBase& kind(FieldFormatKind kind) const { return *findKind(kind); }

    /// Evaluates the kinds that a value of the type uses. If none has a compiled formula, or there is no record, the
    /// result is this object. Status::notSupported for BLOBs and pictures.
    Status evaluateConditions(DSRecordWindow* record, ValueType type, RefPtr<const RDFieldFormatInstance>& result,
                              const FLFormatContext& context = {}) const;

    void visitConditionFormulas(FieldCollector& collector) const;
    /// Both compile every formula, and give the last failure.
    Status attachFormulasToValueField(RDFieldDefinition* field);
    Status attachFormulasToOwner(CSObject* owner, RDFieldDefinition* shownField = nullptr);

    // The repository's format objects (interfaces/ExternalFormatObjects.h). Each call's own failures are passed over:
    // the export answers the result of its last creation of an object, the import that of its last get.

    HRESULT exportToObjects(IExternalFormatTarget* target) const;
    /// Each kind that the source has an object for becomes its class defaults filled from that object.
    HRESULT importFromObjects(IExternalFormatTarget* source);

    /// Gives numbers and amounts a trailing "%", or else their default formats again.
    void setPercentFormat(bool percent);
    /// Notes that the user has chosen an option that the regional settings would otherwise decide.
    void markCustomised(ValueType type);

    // Editing several at once. The mask has a bit for each kind, and these pass over the kinds that the other's lacks.

    static OptionBits kindBit(FieldFormatKind kind);
    bool isChangedByOther(const RDFieldFormat& other, StringOptions strings = StringOptions::compare) const;
    void copyChangedFrom(const RDFormatOptionsBase& other) override;
    void keepCommonOptions(const RDFieldFormat& other);

    /// `format` is null after a failure.
    static Status createFromRecords(CSRecordStream& stream, RDFieldManager& fields,
                                    std::unique_ptr<RDFieldFormat>& format);
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, RDFieldManager& fields) override;
    Status storeToArchive(CSArchive& archive) const override;
    Status loadFromArchive(CSArchive& archive, RDFieldManager& fields) override;
    Status serialize(CSArchive& archive) override;

private:
    struct Kinds
    {
        RDCommonFieldFormat common;
        RDNumericFieldFormat number;
        RDNumericFieldFormat currency;
        RDBooleanFieldFormat boolean;
        RDDateFieldFormat date;
        RDTimeFieldFormat time;
        RDDateTimeFieldFormat dateTime;
        RDStringFieldFormat string;
    };

    void lendKinds();

    Kinds m_own;
};

} // namespace zentyr
