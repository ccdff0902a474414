/*
 * Owns one format of each kind and lends them to the base class's pointer table, so that code
 * which knows only the base can read them. evaluateConditions gives either this object or a new
 * instance with the evaluated kinds of one value type. Attaching, comparing, copying and storing
 * walk over the kinds, and withKind gives each its own class where the base class is not enough.
 * Pointers to this object do not keep it alive, so its owner has to keep it longer than they are
 * used.
 */
#include "formats/field/RDFieldFormat.h"

#include "formats/field/RDDefaultFieldFormats.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {
namespace {

using Kind = FieldFormatKind;

constexpr RecordType startRecord = formatRecord(234, LengthWidth::none);
constexpr RecordType endRecord = formatRecord(235, LengthWidth::none);

constexpr Kind allKinds[] = {Kind::common, Kind::number, Kind::currency, Kind::boolean,
                             Kind::date,   Kind::time,   Kind::dateTime, Kind::string};
// Indexed by the kind's number, in the order of allKinds: date, at index 4, has 0x40. Together the
// bits make 0xFF, the mask that a new format starts with.
constexpr OptionBits kindBits[fieldFormatKindCount] = {0x01, 0x04, 0x08, 0x02, 0x40, 0x20, 0x80, 0x10};

/// Report files have the currency kind before the number kind.
constexpr Kind storedKinds[] = {Kind::common, Kind::currency, Kind::number,   Kind::boolean,
                                Kind::date,   Kind::time,     Kind::dateTime, Kind::string};

/// Calls a function with one kind of a format, as its own class.
template <class Format, class Function>
decltype(auto) withKind(Format& format, Kind kind, Function function)
{
    // The default case takes string. Every branch must return the same type, and decltype(auto)
    // lets a reference pass through as one, which kind() needs.
    switch (kind) {
    case Kind::common: return function(format.common());
    case Kind::number: return function(format.number());
    case Kind::currency: return function(format.currency());
    case Kind::boolean: return function(format.boolean());
    case Kind::date: return function(format.date());
    case Kind::time: return function(format.time());
    case Kind::dateTime: return function(format.dateTime());
    default: return function(format.string());
    }
}

template <class Instance>
Status evaluateKind(const ConditionalFormat<Instance>& kind, DSRecordWindow* record, const FLFormatContext& context,
                    RefPtr<const RDFormatOptionsBase>& result)
{
    RefPtr<const Instance> instance;
    RETURN_IF_ERROR(kind.evaluateConditions(record, instance, context));
    result = instance;
    return Status::ok;
}

/// Goes on after a failure, and gives the last.
template <class Attach>
Status attachKinds(RDFieldFormat& format, Attach attach)
{
    Status lastFailure = Status::ok;
    for (const Kind kind : allKinds) {
        if (const Status status = withKind(format, kind, attach); failed(status))
            lastFailure = status;
    }
    return lastFailure;
}

} // namespace

// The arrays are static because the span only points at them. Numeric types other than currency
// share the number kind.
std::span<const Kind> kindsOfValueType(ValueType type)
{
    static constexpr Kind number[] = {Kind::common, Kind::number};
    static constexpr Kind currency[] = {Kind::common, Kind::currency};
    static constexpr Kind boolean[] = {Kind::common, Kind::boolean};
    static constexpr Kind date[] = {Kind::common, Kind::date};
    static constexpr Kind time[] = {Kind::common, Kind::time};
    static constexpr Kind dateTime[] = {Kind::common, Kind::dateTime, Kind::date, Kind::time};
    static constexpr Kind string[] = {Kind::common, Kind::string};

    switch (type) {
    case ValueType::currency: return currency;
    case ValueType::boolean: return boolean;
    case ValueType::date: return date;
    case ValueType::time: return time;
    case ValueType::dateTime: return dateTime;
    default: return isNumericType(type) ? number : isTextType(type) ? string : std::span<const Kind>();
    }
}

RDFieldFormat::RDFieldFormat()
{
    lendKinds();
}

// The base is built empty, since its own copying would clone every kind; the pointers must lead to
// this object's m_own, not to clones or to the other's members.
RDFieldFormat::RDFieldFormat(const RDFieldFormat& other) : RDFieldFormatInstance(), m_own(other.m_own)
{
    setOptionMask(other.getOptionMask());
    lendKinds();
}

// m_kinds needs no change: it goes on pointing to the members of m_own, whose values are replaced
// in place.
RDFieldFormat& RDFieldFormat::operator=(const RDFieldFormat& other)
{
    setOptionMask(other.getOptionMask());
    m_own = other.m_own;
    return *this;
}

RDFieldFormat::~RDFieldFormat()
{
    // The base outlives the kinds that it was lent.
    m_kinds = {};
}

// The format belongs to its owner, so giving up the last counted pointer, such as a result of
// evaluateConditions, must not delete it.
void RDFieldFormat::lendKinds()
{
    setDeletesOnRelease(false);
    for (const Kind each : allKinds)
        m_kinds[static_cast<std::size_t>(each)].reset(&kind(each));
}

RDFormatOptionsBase& RDFieldFormat::kind(Kind kind)
{
    return withKind(*this, kind, [](RDFormatOptionsBase& own) -> RDFormatOptionsBase& { return own; });
}

const RDNumericFieldFormat& RDFieldFormat::numeric(ValueType type) const
{
    return type == ValueType::currency ? currency() : number();
}

// Condition formulas

Status RDFieldFormat::evaluateConditions(DSRecordWindow* record, ValueType type,
                                         RefPtr<const RDFieldFormatInstance>& result,
                                         const FLFormatContext& context) const
{
    const std::span<const Kind> kinds = kindsOfValueType(type);
    const auto isConditional = [&](Kind each) { return kind(each).getConditions()->hasCompiled(); };
    // Without a record or a compiled formula nothing can differ, so no instance is made. A type
    // without kinds goes past this, to a null result and Status::notSupported.
    if (!kinds.empty() && (!record || std::ranges::none_of(kinds, isConditional))) {
        result.reset(this);
        return Status::ok;
    }

    const auto instance = makeRef<RDFieldFormatInstance>();
    instance->m_source.reset(this);
    // Cleared first, so that a kind that fails leaves the caller with null and not with a
    // half-filled instance.
    result.reset();
    if (kinds.empty())
        return Status::notSupported;

    // For a date-time this fills four slots, common, dateTime, date and time, and leaves the
    // others null.
    for (const Kind each : kinds) {
        RETURN_IF_ERROR(withKind(*this, each, [&](const auto& own) {
            return evaluateKind(own, record, context, instance->m_kinds[static_cast<std::size_t>(each)]);
        }));
    }
    result = instance;
    return Status::ok;
}

void RDFieldFormat::visitConditionFormulas(FieldCollector& collector) const
{
    for (const Kind each : allKinds)
        kind(each).getConditions()->collectFields(collector);
}

Status RDFieldFormat::attachFormulasToValueField(RDFieldDefinition* field)
{
    return attachKinds(*this, [&](auto& own) { return own.attachFormulasToValueField(field); });
}

Status RDFieldFormat::attachFormulasToOwner(CSObject* owner, RDFieldDefinition* shownField)
{
    return attachKinds(*this, [&](auto& own) { return own.attachFormulasToOwner(owner, shownField); });
}

// Editing

void RDFieldFormat::setPercentFormat(bool percent)
{
    if (!percent) {
        const RDDefaultFieldFormats& defaults = getDefaultFieldFormats();
        // Both numeric kinds get all their options replaced, not just the symbol. Number comes
        // last, so its flag stays: with true for currency and false for number, useSystemDefaults
        // ends as false.
        for (const ValueType type : {ValueType::currency, ValueType::number}) {
            const RDFieldFormat& source = *defaults.getFormatForValueType(type);
            copyKindOptions(source, *this, type);
            common().useSystemDefaults = source.common().useSystemDefaults;
        }
        return;
    }

    for (RDNumericFieldFormat* format : {&number(), &currency()}) {
        format->currencySymbol = L"%";
        format->currencyPosition = CurrencyPosition::trailingOutside;
        format->currencySymbolType = CurrencySymbolType::floating;
    }
    common().useSystemDefaults = false;
}

// For a date, a time or a date-time this also clears the choice of a regional date, which
// initialiseFieldFormat goes by.
void RDFieldFormat::markCustomised(ValueType type)
{
    common().useSystemDefaults = false;
    if (isDateOrTimeType(type))
        date().windowsDefaultType = WindowsDateType::none;
}

OptionBits RDFieldFormat::kindBit(Kind kind)
{
    return kindBits[static_cast<std::size_t>(kind)];
}

// A kind counts only if the other's mask has its bit: without 0x40 in that mask, a different date
// format is no change. The search stops at the first kind that differs.
bool RDFieldFormat::isChangedByOther(const RDFieldFormat& other, StringOptions strings) const
{
    return std::ranges::any_of(allKinds, [&](Kind each) {
        const bool counts = each != Kind::string || strings == StringOptions::compare;
        return counts && other.hasOption(kindBit(each)) && kind(each).isChangedByOther(other.kind(each));
    });
}

void RDFieldFormat::copyChangedFrom(const RDFormatOptionsBase& other)
{
    for (const Kind each : allKinds) {
        // The cast requires other to be a field format. It may be a plain instance with empty
        // slots, hence the test for null.
        const RDFormatOptionsBase* source = static_cast<const RDFieldFormatInstance&>(other).findKind(each);
        if (source && other.hasOption(kindBit(each)))
            kind(each).copyChangedFrom(*source);
    }
}

void RDFieldFormat::keepCommonOptions(const RDFieldFormat& other)
{
    for (const Kind each : allKinds) {
        if (other.hasOption(kindBit(each)))
            kind(each).keepCommonOptions(other.kind(each));
    }
}

// Stored forms

Status RDFieldFormat::createFromRecords(CSRecordStream& stream, RDFieldManager& fields,
                                        std::unique_ptr<RDFieldFormat>& format)
{
    format.reset();
    auto loaded = std::make_unique<RDFieldFormat>();
    RETURN_IF_ERROR(loaded->readRecords(stream, fields));
    format = std::move(loaded);
    return Status::ok;
}

Status RDFieldFormat::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.writeRecord(startRecord));
    for (const Kind each : storedKinds)
        RETURN_IF_ERROR(kind(each).writeRecords(stream));
    return stream.writeRecord(endRecord);
}

// The order must match that of writeRecords. After a failure the kinds read so far keep their new
// values, so createFromRecords reads into a separate object and drops it.
Status RDFieldFormat::readRecords(CSRecordStream& stream, RDFieldManager& fields)
{
    RETURN_IF_ERROR(stream.readRecord(startRecord));
    for (const Kind each : storedKinds)
        RETURN_IF_ERROR(kind(each).readRecords(stream, fields));
    return stream.readRecord(endRecord);
}

Status RDFieldFormat::storeToArchive(CSArchive& archive) const
{
    // Each kind follows a word that says it is there. loadFromArchive also takes a zero word, and
    // then leaves that kind as it is.
    constexpr bool isPresent = true;
    for (const Kind each : allKinds) {
        RETURN_IF_ERROR(archive.write(asWord(isPresent)));
        RETURN_IF_ERROR(kind(each).storeToArchive(archive));
    }
    return Status::ok;
}

Status RDFieldFormat::loadFromArchive(CSArchive& archive, RDFieldManager& fields)
{
    for (const Kind each : allKinds) {
        bool isPresent = false;
        RETURN_IF_ERROR(archive.read(asWord(isPresent)));
        if (isPresent)
            RETURN_IF_ERROR(kind(each).loadFromArchive(archive, fields));
    }
    return Status::ok;
}

// The kinds go in storedKinds order with no presence word between them, while storeToArchive uses
// allKinds, so neither form can be read as the other.
Status RDFieldFormat::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDFieldFormatInstance::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(formatLegacyVersion));
    for (const Kind each : storedKinds)
        RETURN_IF_ERROR(kind(each).serialize(archive));
    return Status::ok;
}

} // namespace zentyr
