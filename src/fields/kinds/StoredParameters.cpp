// RDPromptingVarFieldDefinition: its record, its archive form and the form of older report files.
#include "fields/kinds/RDPromptingVarFieldDefinition.h"

#include "fields/FieldMessages.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/KindMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/strings/StringTable.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

constexpr RecordType parameterRecord{.tag = 122, .version = 0x0701};
// Reading accepts records up to this version, which is above the 0x0701 that writing puts down.
constexpr std::uint16_t highestRecordVersion = 0x0900;
constexpr RecordType exportRecord{.tag = 607, .version = fieldExportVersion, .width = LengthWidth::word};

// Each version adds to the older form: 0x0501 a counted list of defaults in place of a single one,
// 0x0502 the editing flag, and 0x0503 the date limits, type and null flag in the side archive. The
// last is also the highest version that serialize() accepts.
constexpr std::uint16_t legacyVersionWithList = 0x0501;
constexpr std::uint16_t legacyVersionWithEditing = 0x0502;
constexpr std::uint16_t legacyVersionWithDates = 0x0503;

/// How files hold a DiscreteOrRangeKind.
struct KindFlags
{
    bool isDiscrete = true;
    bool isRange = false;
    bool isBoth = false;

    // A kind that takes both sets isRange as well as isBoth, giving false, true, true; a plain
    // range gives false, true, false.
    static KindFlags of(DiscreteOrRangeKind kind)
    {
        using enum DiscreteOrRangeKind;
        return {kind == discrete, kind != discrete, kind == discreteAndRange};
    }

    // isBoth must be asked first, because a parameter of both kinds also has isRange set. Flags
    // that were never read keep their defaults and give discrete.
    DiscreteOrRangeKind kind() const
    {
        using enum DiscreteOrRangeKind;
        return isBoth ? discreteAndRange : isDiscrete ? discrete : range;
    }
};

// Reports a failure as FieldError::storedForm and hands the original status along with it; success
// passes through untouched.
Status marked(Status status)
{
    return failed(status) ? reportError(FieldError::storedForm, status) : status;
}

/// Writes constant options, and reads others.
template <typename Options, typename Stream, typename... Items>
Status transferItems(Stream& stream, Items&&... items)
{
    // The constness of the options alone picks the direction, so one list of items serves both and
    // the order written cannot drift from the order read. A caller that means to write must
    // therefore pass const options.
    if constexpr (std::is_const_v<Options>)
        return stream.write(items...);
    else
        return stream.read(items...);
}

// The maximum comes before the minimum here, whereas the date limits below put the minimum first.
// Both orders are part of the stored form.
template <typename Stream, typename Options>
Status transferLimitsAndMask(Stream& stream, Options& options)
{
    auto& limits = options.limits;
    return transferItems<Options>(stream, asWord(limits.isEnabled), limits.maximum, limits.minimum, options.editMask);
}

// A date-time limit travels as two items, its day and then its second.
template <typename Stream, typename Options>
Status transferDateLimits(Stream& stream, Options& options)
{
    auto& limits = options.limits;
    return transferItems<Options>(stream, limits.minimumDate, limits.maximumDate, limits.minimumTime,
                                  limits.maximumTime, limits.minimumDateTime.day, limits.minimumDateTime.second,
                                  limits.maximumDateTime.day, limits.maximumDateTime.second);
}

/// The archive form but for the name, which comes before it.
template <typename Options>
Status transferArchiveForm(CSArchive& archive, Options& options, std::uint16_t& number, KindFlags& flags,
                           std::wstring& creationName, std::int32_t& vendorType)
{
    const auto transfer = [&](auto&&... items) { return transferItems<Options>(archive, items...); };
    const auto value = [&](auto& entry) {
        if constexpr (std::is_const_v<Options>)
            return writeTypedValueToArchive(options.valueType, entry.value.get(), archive);
        else
            return readTypedValueFromArchive(options.valueType, entry.value, archive);
    };

    // The value type has to precede the defaults, since the element callback uses it to read each
    // value. It stands in the form twice; when reading, both go into the same option, so the
    // second one is what remains.
    RETURN_IF_ERROR(transfer(number, options.prompt, asShort(options.valueType), options.madeForLink,
                             options.linkedFieldName, asShort(options.valueType),
                             listOf<std::uint16_t>(options.defaultValues, value), asWord(options.disallowsEditing)));
    RETURN_IF_ERROR(transferLimitsAndMask(archive, options));
    RETURN_IF_ERROR(transferDateLimits(archive, options));
    RETURN_IF_ERROR(transfer(asShort(options.type), asWord(options.allowsNull), asWord(options.allowsMultipleValues),
                             asWord(flags.isDiscrete), asWord(flags.isRange), asWord(flags.isBoth),
                             asWord(options.isPlacedInGroup), options.groupNumber, asWord(options.isGroupExclusive),
                             creationName, asShort(vendorType), asWord(options.showsDescriptionOnly),
                             asShort(options.sortOrder), asWord(options.sortsOnDescription)));
    // The descriptions follow as a block without a count of their own. Reading relies on the list
    // above having already given defaultValues its size.
    for (auto& entry : options.defaultValues)
        RETURN_IF_ERROR(transfer(entry.description));
    return Status::ok;
}

/// Brings what any version has saved in a report in line with this one's rules.
void repairLoadedOptions(ParameterOptions& options)
{
    // Stored procedure parameters are the only form in which a query type survives loading; load()
    // makes the same change for archives.
    if (options.type == ParameterType::query)
        options.type = ParameterType::storedProcedure;
    if (options.type == ParameterType::report)
        options.allowsNull = false;
    // Forbidding editing is kept only with at least two defaults to choose from; with none or one
    // the flag is cleared.
    if (options.defaultValues.size() < 2)
        options.disallowsEditing = false;
    if (options.valueType == ValueType::boolean)
        options.limits.minimum = options.limits.maximum = 0;
    // A mask equal to the password mask's message text, whatever its case, is replaced by the
    // invariant one, so that it no longer depends on that text.
    if (!options.editMask.empty() && equalsNoCase(options.editMask, formatMessageText(FieldText::passwordMask)))
        options.editMask = invariantPasswordMask;
}

// Limits and mask are present in every version; what follows them exists only from 0x0503 on. In
// older files the type and the null flag keep the defaults of ParameterOptions.
Status readLegacySideItems(CSArchive& side, std::uint16_t version, ParameterOptions& options)
{
    RETURN_IF_ERROR(transferLimitsAndMask(side, options));
    if (version < legacyVersionWithDates)
        return Status::ok;
    RETURN_IF_ERROR(transferDateLimits(side, options));
    return side.read(asShort(options.type), asWord(options.allowsNull));
}

} // namespace

// The record

Status RDPromptingVarFieldDefinition::writeRecords(CSRecordStream& stream) const
{
    return marked(stream.writeRecord(parameterRecord, [&] { return writeRecordItems(stream); }));
}

Status RDPromptingVarFieldDefinition::writeRecordItems(CSRecordStream& stream) const
{
    // The owner is needed both to look up the linked field and to write the reference to it.
    if (!getOwner())
        return Status::notSupported;

    const ParameterOptions& options = m_options;
    const KindFlags flags = KindFlags::of(options.kind);
    const RDFieldDefinition* linked = getOwner()->findDatabaseFieldByName(options.linkedFieldName);
    const auto value = [&](const auto& entry) {
        return writeTypedValueToStream(getValueType(), entry.value.get(), stream);
    };

    RETURN_IF_ERROR(RDFieldDefinition::writeRecords(stream));
    RETURN_IF_ERROR(stream.write(m_number, options.prompt, options.madeForLink));
    // A linked field that is neither used nor held is written as a null reference. The link is not
    // lost by that, as its name closes the record.
    RETURN_IF_ERROR(getOwner()->writeFieldDefinition(linked && linked->isUsedOrHeld() ? linked : nullptr, stream));
    RETURN_IF_ERROR(stream.write(asCompact(options.valueType), listOf<std::uint16_t>(options.defaultValues, value)));
    RETURN_IF_ERROR(transferLimitsAndMask(stream, options));
    RETURN_IF_ERROR(transferDateLimits(stream, options));
    // The order must match readRecordItems(). It differs from the archive form: here isBoth comes
    // after the creation name, and disallowsEditing stands among these flags.
    RETURN_IF_ERROR(stream.write(asCompact(options.type), asWord(options.allowsNull), asWord(options.disallowsEditing),
                                 asWord(options.allowsMultipleValues), asWord(flags.isDiscrete), asWord(flags.isRange),
                                 asWord(options.isPlacedInGroup), options.groupNumber, asWord(options.isGroupExclusive),
                                 m_creationName, asWord(flags.isBoth), asCompact(m_vendorType),
                                 asWord(options.showsDescriptionOnly), asCompact(options.sortOrder),
                                 asWord(options.sortsOnDescription)));
    for (const ParameterDefault& entry : options.defaultValues)
        RETURN_IF_ERROR(stream.write(entry.description));
    return stream.write(asCompact(m_commandOption), options.linkedFieldName);
}

Status RDPromptingVarFieldDefinition::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    RETURN_IF_ERROR(marked(stream.openRecord(parameterRecord.tag, highestRecordVersion, parameterRecord.stopTag)));
    RETURN_IF_ERROR(marked(readRecordItems(stream, pending)));
    return marked(stream.closeRecord());
}

Status RDPromptingVarFieldDefinition::readRecordItems(CSRecordStream& stream, PendingFieldRefs& pending)
{
    ParameterOptions options;
    KindFlags flags;
    std::uint16_t number = 0;
    // Records newer than fieldRecordVersion hold the size of a value in 32 bits, older ones in 16.
    // The callback below passes this on for each default.
    const ValueSizeWidth width =
        stream.currentRecord().version > fieldRecordVersion ? ValueSizeWidth::bits32 : ValueSizeWidth::bits16;
    const auto value = [&](auto& entry) {
        return readTypedValueFromStream(options.valueType, entry.value, stream, width);
    };

    RETURN_IF_ERROR(RDFieldDefinition::readRecords(stream, pending));
    // Set before the optional items, so that a record that ends before its creation name leaves
    // the stored name in place.
    m_creationName = getStoredName();
    RETURN_IF_ERROR(stream.read(number, options.prompt, options.madeForLink));
    // The linked field may not be available yet, so only a pending reference is taken;
    // resolvePendingReferences() receives the field later.
    RETURN_IF_ERROR(RDFieldManager::readPendingFieldRef(pending, stream, *this));
    RETURN_IF_ERROR(stream.read(asCompact(options.valueType), listOf<std::uint16_t>(options.defaultValues, value)));
    RETURN_IF_ERROR(transferLimitsAndMask(stream, options));
    // Items under ifMore may be missing from shorter records, and then keep the values they had.
    // New items can therefore only be added at the end, in the writer and here alike.
    RETURN_IF_ERROR(stream.read(ifMore(
        [&] { return transferDateLimits(stream, options); }, asCompact(options.type), asWord(options.allowsNull),
        asWord(options.disallowsEditing), asWord(options.allowsMultipleValues), asWord(flags.isDiscrete),
        asWord(flags.isRange), asWord(options.isPlacedInGroup), options.groupNumber, asWord(options.isGroupExclusive),
        m_creationName, asWord(flags.isBoth), asCompact(m_vendorType), asWord(options.showsDescriptionOnly),
        asCompact(options.sortOrder), asWord(options.sortsOnDescription))));
    for (ParameterDefault& entry : options.defaultValues)
        RETURN_IF_ERROR(stream.read(ifMore(entry.description)));
    RETURN_IF_ERROR(stream.read(ifMore(asCompact(m_commandOption), options.linkedFieldName)));

    // The kind can be worked out only now, since isBoth is read long after the other two flags.
    // The repairs need the complete options, so they come after it and before the options are
    // assigned.
    options.kind = flags.kind();
    repairLoadedOptions(options);
    assignNumber(number);
    assignOptions(std::move(options));
    // A boolean parameter without defaults gets both values, false and then true, each handed over
    // as a 16-bit number. This has to follow assignOptions(), which sets the type and the list
    // that are tested here.
    if (getValueType() == ValueType::boolean && getNumberOfDefaultValues() == 0) {
        for (const std::uint16_t truth : {false, true})
            addDefaultValue(&truth);
    }
    return Status::ok;
}

// The resolved field's present name replaces the one read from the record. With no field, or a
// null one, the name from the record stands.
Status RDPromptingVarFieldDefinition::resolvePendingReferences(std::span<RDFieldDefinition* const> fields)
{
    if (!fields.empty() && fields.front())
        m_options.linkedFieldName = fields.front()->getName();
    return Status::ok;
}

Status RDPromptingVarFieldDefinition::writeExportRecord(CSRecordStream& stream) const
{
    const auto description = [&] { return RDFieldDefinition::writeExportRecord(stream); };
    return stream.writeRecord(exportRecord, description, asByte(isUsed()));
}

// Archives

Status RDPromptingVarFieldDefinition::store(CSArchive& archive) const
{
    // The shared transfer takes these by non-const reference because it also reads into them, so
    // this const method passes copies. The const m_options makes it write.
    std::uint16_t number = m_number;
    KindFlags flags = KindFlags::of(m_options.kind);
    std::wstring creationName = m_creationName;
    std::int32_t vendorType = m_vendorType;
    RETURN_IF_ERROR(marked(RDFieldDefinition::store(archive)));
    // The name goes ahead of the shared form, where load() reads it by itself to hand it to the
    // manager.
    RETURN_IF_ERROR(marked(archive.write(getStoredName())));
    return marked(transferArchiveForm(archive, m_options, number, flags, creationName, vendorType));
}

Status RDPromptingVarFieldDefinition::load(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field)
{
    std::wstring name;
    ParameterOptions options;
    std::uint16_t numberInSource = 0;
    KindFlags flags;
    std::wstring creationName;
    std::int32_t vendorType = 0;
    RETURN_IF_ERROR(archive.read(name));
    RETURN_IF_ERROR(transferArchiveForm(archive, options, numberInSource, flags, creationName, vendorType));

    options.kind = flags.kind();
    if (options.type == ParameterType::query)
        options.type = ParameterType::storedProcedure;
    // The defaults are sorted before the manager receives the options, by which time their value
    // type and sort order have been read.
    sortDefaultValues(options, manager.getReportDefinition());

    RDPromptingVarFieldDefinition* parameter = nullptr;
    // The manager makes the parameter from the name and options. The number read from the source
    // is not passed on, and the creation name and vendor type are set afterwards. `field` is
    // assigned only when everything has succeeded.
    RETURN_IF_ERROR(manager.addPromptingVarField(name, options, parameter));
    parameter->setCreationName(std::move(creationName));
    parameter->setVendorType(vendorType);
    field = parameter;
    return Status::ok;
}

Status RDPromptingVarFieldDefinition::serialize(CSArchive& archive)
{
    std::uint16_t version = 0;
    RETURN_IF_ERROR(RDFieldDefinition::serialize(archive));
    RETURN_IF_ERROR(archive.read(version));
    // Versions from fieldLegacyVersion to 0x0503 are accepted; anything else is refused before an
    // item is read, since the layout depends on the version.
    if (version < fieldLegacyVersion || version > legacyVersionWithDates)
        return StreamError::badVersion;
    return marked(readLegacyItems(archive, version));
}

Status RDPromptingVarFieldDefinition::readLegacyItems(CSArchive& archive, std::uint16_t version)
{
    ParameterOptions options;
    std::uint16_t number = 0;
    RDFieldDefinition* linked = nullptr;
    const auto value = [&](auto& entry) { return readTypedValueFromArchive(options.valueType, entry.value, archive); };

    RETURN_IF_ERROR(archive.read(number, options.prompt, options.madeForLink));
    RETURN_IF_ERROR(archive.readObject(linked));
    RETURN_IF_ERROR(archive.read(asShort(options.valueType)));
    // Before 0x0501 exactly one default is stored, without a count, so an element is added for it
    // and read directly.
    if (version >= legacyVersionWithList)
        RETURN_IF_ERROR(archive.read(listOf<std::uint16_t>(options.defaultValues, value)));
    else
        RETURN_IF_ERROR(value(options.defaultValues.emplace_back()));
    if (version >= legacyVersionWithEditing)
        RETURN_IF_ERROR(archive.read(asWord(options.disallowsEditing)));
    // The limits lie in a side archive. When there is none, they keep their defaults and loading
    // goes on.
    if (CSArchive* side = archive.getSlipArchive(SlipStreamId::parameterLimits))
        RETURN_IF_ERROR(readLegacySideItems(*side, version, options));

    if (linked)
        options.linkedFieldName = linked->getName();
    // The repairs run while the options are still local, so the parameter is changed only after
    // every item has been read successfully.
    repairLoadedOptions(options);
    m_creationName = getStoredName();
    assignNumber(number);
    assignOptions(std::move(options));
    return Status::ok;
}

} // namespace zentyr
