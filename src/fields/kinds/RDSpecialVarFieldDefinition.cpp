#include "fields/kinds/RDSpecialVarFieldDefinition.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/KindMessages.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/strings/StringTable.h"

namespace zentyr {
namespace {

constexpr RecordType specialRecord{.tag = 120, .version = fieldRecordVersion, .width = LengthWidth::word};
constexpr RecordType exportRecord{.tag = 605, .version = fieldExportVersion, .width = LengthWidth::word};

struct SpecialField
{
    std::wstring_view keyword;
    StringId name;
    ValueType valueType;
    EvaluationTime evaluationTime = EvaluationTime::beforeReadingRecords;
};

constexpr EvaluationTime whilePrinting = EvaluationTime::whilePrintingRecords;

/// In the order of the codes.
constexpr SpecialField specialFields[] = {
    {L"PrintDate", SpecialFieldText::printDate, ValueType::date},
    {L"PrintTime", SpecialFieldText::printTime, ValueType::time},
    {L"ModificationDate", SpecialFieldText::modificationDate, ValueType::date},
    {L"ModificationTime", SpecialFieldText::modificationTime, ValueType::time},
    {L"DataDate", SpecialFieldText::dataDate, ValueType::date},
    {L"DataTime", SpecialFieldText::dataTime, ValueType::time},
    {L"RecordNumber", SpecialFieldText::recordNumber, ValueType::uint32, whilePrinting},
    {L"PageNumber", SpecialFieldText::pageNumber, ValueType::uint32, whilePrinting},
    {L"GroupNumber", SpecialFieldText::groupNumber, ValueType::uint32, whilePrinting},
    {L"TotalPageCount", SpecialFieldText::totalPageCount, ValueType::uint32, whilePrinting},
    {L"ReportTitle", SpecialFieldText::reportTitle, ValueType::string},
    {L"ReportComments", SpecialFieldText::reportComments, ValueType::string},
    {L"RecordSelection", SpecialFieldText::recordSelection, ValueType::string},
    {L"GroupSelection", SpecialFieldText::groupSelection, ValueType::string},
    {L"Filename", SpecialFieldText::filename, ValueType::string},
    {L"FileAuthor", SpecialFieldText::fileAuthor, ValueType::string},
    {L"FileCreationDate", SpecialFieldText::fileCreationDate, ValueType::date},
    {L"PageNofM", SpecialFieldText::pageNofM, ValueType::string, whilePrinting},
    {L"HPageNumber", SpecialFieldText::horizontalPageNumber, ValueType::uint32},
};
static_assert(std::size(specialFields) == static_cast<std::size_t>(SpecialVarType::horizontalPageNumber) + 1);

const SpecialField& describe(SpecialVarType type)
{
    static constexpr SpecialField unknown{{}, StringId::none, ValueType::string, EvaluationTime::none};
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(specialFields) ? specialFields[index] : unknown;
}

} // namespace

RDSpecialVarFieldDefinition::RDSpecialVarFieldDefinition(RDFieldManager* owner, SpecialVarType type)
    : RDFieldDefinition(fieldKind, owner), m_type(type)
{
    if (const ValueType valueType = describe(type).valueType; valueType != ValueType::string)
        assignValueType(valueType, static_cast<std::int32_t>(fixedValueSize(valueType)));
}

EvaluationTime RDSpecialVarFieldDefinition::getEvaluationTime() const
{
    return describe(m_type).evaluationTime;
}

std::wstring RDSpecialVarFieldDefinition::getFullName() const
{
    return formatMessageText(describe(m_type).name);
}

std::wstring RDSpecialVarFieldDefinition::getFormulaForm() const
{
    return std::wstring(describe(m_type).keyword);
}

bool RDSpecialVarFieldDefinition::isEqual(const CSObject& other) const
{
    const auto* special = objectCast<RDSpecialVarFieldDefinition>(&other);
    return special && special->m_type == m_type;
}

template <typename Handle>
std::array<Handle, 2> RDSpecialVarFieldDefinition::takeParts() const
{
    if (m_type != SpecialVarType::pageNofM || !getOwner())
        return {};

    const auto take = [this](SpecialVarType type) {
        RDSpecialVarFieldDefinition* part = nullptr;
        ignoreStatus(getOwner()->getSpecialVarField(type, part)); // Only an unknown type fails.
        return Handle(part);
    };
    return {take(SpecialVarType::pageNumber), take(SpecialVarType::totalPageCount)};
}

void RDSpecialVarFieldDefinition::onFirstUse()
{
    m_partUses = takeParts<FieldUse>();
}

void RDSpecialVarFieldDefinition::onFirstHold()
{
    m_partHolds = takeParts<FieldHold>();
}

// Stored forms

Status RDSpecialVarFieldDefinition::writeRecords(CSRecordStream& stream) const
{
    const auto common = [&] { return RDFieldDefinition::writeRecords(stream); };
    return stream.writeRecord(specialRecord, common, asCompact(m_type));
}

Status RDSpecialVarFieldDefinition::readRecords(CSRecordStream& stream, PendingFieldRefs& pending)
{
    const auto common = [&] { return RDFieldDefinition::readRecords(stream, pending); };
    return stream.readRecord(specialRecord, common, asCompact(m_type));
}

Status RDSpecialVarFieldDefinition::writeExportRecord(CSRecordStream& stream) const
{
    const auto description = [&] { return RDFieldDefinition::writeExportRecord(stream); };
    return stream.writeRecord(exportRecord, description, asCompact(m_type), asByte(isUsed()));
}

Status RDSpecialVarFieldDefinition::store(CSArchive& archive) const
{
    RETURN_IF_ERROR(RDFieldDefinition::store(archive));
    return archive.write(asShort(m_type));
}

Status RDSpecialVarFieldDefinition::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDFieldDefinition::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(fieldLegacyVersion));
    return archive.read(asShort(m_type));
}

} // namespace zentyr
