/*
 * Holds a field format as a table of counted pointers, one for each kind, of which some may be
 * null. Reading goes through getters that fall back to class defaults, so callers get a reference
 * even where a kind is missing. Copying clones the kinds, and exporting writes those present
 * between a start and an end record. Both look up the class of a slot in kindClasses, as they have
 * only base pointers.
 */
#include "formats/field/RDFieldFormatInstance.h"

namespace zentyr {
namespace {

using Kind = FieldFormatKind;

constexpr RecordType exportStartRecord = formatExportRecord(16, LengthWidth::none);
constexpr RecordType exportEndRecord = formatExportRecord(17, LengthWidth::none);

/// A field format has no options and no formulas but those of its kinds.
constexpr FormatTable emptyTable{};
// One bit for each of the eight kinds, so a new format counts as having them all.
constexpr OptionBits allKindBits = 0xFF;

/// What is done to a kind that needs its class.
struct KindClass
{
    RefPtr<const RDFormatOptionsBase> (*copy)(const RDFormatOptionsBase& kind);
    Status (*writeExportRecord)(const RDFormatOptionsBase& kind, CSRecordStream& stream);
};

// Slot and class must agree, as the casts are static. Copying a kind of an RDFieldFormat gives a
// plain Instance, without what ConditionalFormat adds.
template <class Instance>
constexpr KindClass kindClass{
    [](const RDFormatOptionsBase& kind) -> RefPtr<const RDFormatOptionsBase> {
        return makeRef<Instance>(static_cast<const Instance&>(kind));
    },
    [](const RDFormatOptionsBase& kind, CSRecordStream& stream) {
        return static_cast<const Instance&>(kind).writeExportRecord(stream);
    },
};

/// In the order of FieldFormatKind.
constexpr KindClass kindClasses[fieldFormatKindCount] = {
    kindClass<RDCommonFieldFormatInstance>,   kindClass<RDNumericFieldFormatInstance>,
    kindClass<RDNumericFieldFormatInstance>,  kindClass<RDBooleanFieldFormatInstance>,
    kindClass<RDDateFieldFormatInstance>,     kindClass<RDTimeFieldFormatInstance>,
    kindClass<RDDateTimeFieldFormatInstance>, kindClass<RDStringFieldFormatInstance>,
};

template <class Instance>
const Instance& kindOrDefaults(const RDFormatOptionsBase* kind)
{
    if (kind)
        return static_cast<const Instance&>(*kind);
    // Made once for each class, so number and currency share one object when both are missing.
    static const Instance defaults;
    return defaults;
}

} // namespace

RDFieldFormatInstance::RDFieldFormatInstance() : RDFormatOptionsBase(emptyTable)
{
    setOptionMask(allKindBits);
}

RDFieldFormatInstance::RDFieldFormatInstance(const RDFieldFormatInstance& other) : RDFormatOptionsBase(other)
{
    *this = other;
}

RDFieldFormatInstance& RDFieldFormatInstance::operator=(const RDFieldFormatInstance& other)
{
    RDFormatOptionsBase::operator=(other);
    // Pointers are not shared: a kind lent by an RDFieldFormat lives only as long as that format,
    // while the clone belongs to this object. Empty slots stay empty.
    for (std::size_t i = 0; i < fieldFormatKindCount; ++i)
        m_kinds[i] = other.m_kinds[i] ? kindClasses[i].copy(*other.m_kinds[i]) : nullptr;
    m_source.reset();
    return *this;
}

const RDCommonFieldFormatInstance& RDFieldFormatInstance::common() const
{
    return kindOrDefaults<RDCommonFieldFormatInstance>(findKind(Kind::common));
}

const RDNumericFieldFormatInstance& RDFieldFormatInstance::number() const
{
    return kindOrDefaults<RDNumericFieldFormatInstance>(findKind(Kind::number));
}

const RDNumericFieldFormatInstance& RDFieldFormatInstance::currency() const
{
    return kindOrDefaults<RDNumericFieldFormatInstance>(findKind(Kind::currency));
}

const RDBooleanFieldFormatInstance& RDFieldFormatInstance::boolean() const
{
    return kindOrDefaults<RDBooleanFieldFormatInstance>(findKind(Kind::boolean));
}

const RDDateFieldFormatInstance& RDFieldFormatInstance::date() const
{
    return kindOrDefaults<RDDateFieldFormatInstance>(findKind(Kind::date));
}

const RDTimeFieldFormatInstance& RDFieldFormatInstance::time() const
{
    return kindOrDefaults<RDTimeFieldFormatInstance>(findKind(Kind::time));
}

const RDDateTimeFieldFormatInstance& RDFieldFormatInstance::dateTime() const
{
    return kindOrDefaults<RDDateTimeFieldFormatInstance>(findKind(Kind::dateTime));
}

const RDStringFieldFormatInstance& RDFieldFormatInstance::string() const
{
    return kindOrDefaults<RDStringFieldFormatInstance>(findKind(Kind::string));
}

const RDNumericFieldFormatInstance& RDFieldFormatInstance::numeric(ValueType type) const
{
    return type == ValueType::currency ? currency() : number();
}

Status RDFieldFormatInstance::writeExportRecord(CSRecordStream& stream, ExportedKinds kinds) const
{
    RETURN_IF_ERROR(stream.writeRecord(exportStartRecord));
    for (std::size_t i = 0; i < fieldFormatKindCount; ++i) {
        // Only slots filled in this object count, not defaults. After a date-time is evaluated,
        // four kinds are written in slot order: common, date, time, dateTime. Unless all kinds are
        // asked for, only the string slot qualifies, and if it is empty the start and end records
        // stand alone.
        if (m_kinds[i] && (kinds == ExportedKinds::all || static_cast<Kind>(i) == Kind::string))
            RETURN_IF_ERROR(kindClasses[i].writeExportRecord(*m_kinds[i], stream));
    }
    return stream.writeRecord(exportEndRecord);
}

} // namespace zentyr
