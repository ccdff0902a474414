// The options with which one value is written: a field format, or what evaluating one for a record gave.
//
// An evaluated instance holds only the kinds that its value type uses, and belongs to its references. It may borrow
// kinds from the field format that it came from, and must not outlive that.
#pragma once

#include "formats/field/RDBooleanFieldFormat.h"
#include "formats/field/RDCommonFieldFormat.h"
#include "formats/field/RDDateFieldFormat.h"
#include "formats/field/RDDateTimeFieldFormat.h"
#include "formats/field/RDNumericFieldFormat.h"
#include "formats/field/RDStringFieldFormat.h"
#include "formats/field/RDTimeFieldFormat.h"

#include <array>

namespace zentyr {

enum class FieldFormatKind { common, number, currency, boolean, date, time, dateTime, string };

inline constexpr std::size_t fieldFormatKindCount = 8;

/// What an encapsulated page says of a field format.
enum class ExportedKinds : bool { stringOnly, all };

class RDFieldFormatInstance : public RDFormatOptionsBase
{
    DECLARE_PERSISTENT_CLASS(RDFieldFormatInstance, RDFormatOptionsBase)

public:
    /// Holds no kinds.
    RDFieldFormatInstance();
    /// Both copy the values of each kind that the other holds, and borrow nothing.
    RDFieldFormatInstance(const RDFieldFormatInstance& other);
    RDFieldFormatInstance& operator=(const RDFieldFormatInstance& other);

    /// Null for a kind that is not held.
    const RDFormatOptionsBase* findKind(FieldFormatKind kind) const { return m_kinds[std::size_t(kind)].get(); }

    // A kind that is not held reads as its class's defaults.

    const RDCommonFieldFormatInstance& common() const;
    const RDNumericFieldFormatInstance& number() const;
    const RDNumericFieldFormatInstance& currency() const;
    const RDBooleanFieldFormatInstance& boolean() const;
    const RDDateFieldFormatInstance& date() const;
    const RDTimeFieldFormatInstance& time() const;
    const RDDateTimeFieldFormatInstance& dateTime() const;
    const RDStringFieldFormatInstance& string() const;
    /// The currency kind for a currency amount, and otherwise the number kind.
    const RDNumericFieldFormatInstance& numeric(ValueType type) const;

    Status writeExportRecord(CSRecordStream& stream, ExportedKinds kinds) const;

    // An instance is never stored.
    Status writeRecords(CSRecordStream&) const override { return Status::ok; }
    Status readRecords(CSRecordStream&, RDFieldManager&) override { return Status::ok; }

private:
    friend class RDFieldFormat;

    /// Keeps alive a source that belongs to its references. It comes first, so as to outlast the borrowed kinds.
    RefPtr<const RDFormatOptionsBase> m_source;
    std::array<RefPtr<const RDFormatOptionsBase>, fieldFormatKindCount> m_kinds;
};

} // namespace zentyr
