/*
 * Ties a main field, a link parameter and a select field together as one link, and stores it as a
 * record or a copy; an older form can only be read. Reading finds the main field at once but gives
 * only stored numbers, and for a copy a name, for the subreport's two fields. resolve must run
 * afterwards to find those, or the link stays incomplete. Writing first refreshes the numbers from
 * the live fields. The destruction of one field makes the item let go of the other two as well.
 */
#include "parameters/links/RDPromptingVarLinkItem.h"

#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/FieldMessages.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/StoredFieldRef.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "parameters/links/LinkRecords.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

/// The prefix of a link parameter's name, after the "?" of every parameter.
constexpr std::wstring_view linkParameterPrefix = L"?Pm-";
/// Stands between the name of a link parameter and the counter that makes it unique.
constexpr std::wstring_view counterMark = L"??";

template <typename Field>
RDFieldDefinition* firstNamed(const RDFieldManager& fields, std::wstring_view name)
{
    for (Field* field : fields.fields<Field>()) {
        if (field->getName() == name)
            return field;
    }
    return nullptr;
}

} // namespace

RDPromptingVarLinkItem::RDPromptingVarLinkItem(RDPromptingVarFieldDefinition* parameter, RDFieldDefinition* mainField,
                                               RDFieldDefinition* selectField)
{
    m_parameter.set(parameter);
    m_mainField.set(mainField);
    setSelectField(selectField);
    m_key = parameter ? parameter->getNumber() : 0;
}

void RDPromptingVarLinkItem::setSelectField(RDFieldDefinition* field)
{
    m_selectField.set(field);
    m_selectKind = field ? static_cast<std::int32_t>(field->getFieldKind()) : noSelectField;
}

std::uint16_t RDPromptingVarLinkItem::getKey() const
{
    // The live parameter's number wins, as it may have changed since m_key was stored; m_key
    // serves until resolve has found the parameter.
    return m_parameter ? m_parameter->getNumber() : m_key;
}

bool RDPromptingVarLinkItem::isKeyEqual(std::uint16_t key) const
{
    // Does not fall back on m_key as getKey does, so an item that is not resolved matches no key.
    return m_parameter && m_parameter->getNumber() == key;
}

void RDPromptingVarLinkItem::onDependencyChanged(CSObject& sender, Notice notice, NoticeData /*data*/)
{
    if (notice != Notice::senderDestroyed)
        return;
    if (&sender != m_mainField.get() && &sender != m_parameter.get() && &sender != m_selectField.get())
        return;
    // A link with one field gone cannot work, so the others are released too and isComplete turns
    // false. m_key keeps its last value, which getKey then gives.
    m_mainField.reset();
    m_parameter.reset();
    m_selectField.reset();
    m_selectKind = noSelectField;
}

// Resolving

void RDPromptingVarLinkItem::resolve(RDReportDocument& subreport)
{
    RDFieldManager* fields = subreport.getFieldManager();
    if (!fields)
        return;
    // Comes first because deriveSelectField reads the parameter's name.
    m_parameter.set(fields->findPromptingVarFieldById(m_key));

    RDFieldDefinition* select = nullptr;
    if (m_selectKind == noSelectField) {
        // A copy that says it has no select field is believed. For a link from a file, the missing
        // field may still be told by the parameter's name.
        if (m_selectStated)
            return;
        select = deriveSelectField(*fields);
        if (!select)
            return;
    } else if (isKnownKind(static_cast<FieldKind>(m_selectKind))) {
        const StoredFieldRef reference{m_selectName, static_cast<FieldKind>(m_selectKind), m_selectIndex};
        if (failed(fields->resolveFieldRef(reference, select)))
            select = nullptr;
    }
    // When the stored reference leads to no field, this passes null and so resets the kind to
    // noSelectField too, leaving a link that only passes a value.
    setSelectField(select);
}

// Links written by earlier versions stored no select field. Their parameters were named "Pm-" after the subreport's
// field, with "??" and a counter where the name was taken, and so the name tells the field.
RDFieldDefinition* RDPromptingVarLinkItem::deriveSelectField(RDFieldManager& subreport) const
{
    if (!m_mainField || !m_parameter)
        return nullptr;
    const std::wstring parameterName = m_parameter->getName();
    // createLinkParameter names parameters after the main field. A name that contains the main
    // field's name therefore tells nothing about a select field.
    if (parameterName.find(m_mainField->getName()) != std::wstring::npos)
        return nullptr;
    if (!parameterName.starts_with(linkParameterPrefix))
        return nullptr;

    std::wstring name = parameterName.substr(linkParameterPrefix.size());
    if (const std::size_t counter = name.find(counterMark); counter != std::wstring::npos)
        name.resize(counter);
    if (name.empty())
        return nullptr;

    // Splits at the first dot: `Customer.ID` asks for column `ID` of table `Customer`, and `a.b.c`
    // for column `b.c` of table `a`. When no such column is found, the whole name is tried on the
    // other kinds below.
    if (const std::size_t dot = name.find(L'.'); dot != std::wstring::npos) {
        RDDatabaseFieldDefinition* column = nullptr;
        if (succeeded(subreport.getDatabaseField(std::wstring_view(name).substr(dot + 1),
                                                 std::wstring_view(name).substr(0, dot), column)) &&
            column)
            return column;
    }
    if (RDFieldDefinition* field = firstNamed<RDSummaryFieldDefinition>(subreport, name))
        return field;
    if (RDFieldDefinition* field = firstNamed<RDFormulaFieldDefinition>(subreport, name))
        return field;
    return firstNamed<RDGroupNameFieldDefinition>(subreport, name);
}

// Report files

void RDPromptingVarLinkItem::refreshStoredNumbers()
{
    if (m_parameter)
        m_key = m_parameter->getNumber();
    // Starts from "none", so a select field without an owner does not keep the index of an earlier
    // read or write.
    m_selectIndex = noFieldIndex;
    if (m_selectField && m_selectField->getOwner())
        m_selectIndex = m_selectField->getOwner()->getFieldIndexInKind(*m_selectField);
}

Status RDPromptingVarLinkItem::writeItemRecords(CSRecordStream& stream)
{
    refreshStoredNumbers();
    RDFieldDefinition* main = m_mainField.get();
    // A select field that its manager cannot find again is written as none, so that the record stays readable.
    const bool hasSelect = m_selectField && m_selectIndex != noFieldIndex;
    const auto writeMain = [&] {
        return main && main->getOwner() ? main->getOwner()->writeFieldDefinition(main, stream)
                                        : RDFieldManager::writeNoField(stream);
    };
    // readItemRecords reads in this same order: key, main field, flag, then kind and index. The
    // flag is inverted, true meaning no select field, and decides whether the last two follow.
    RETURN_IF_ERROR(stream.beginRecord(LinkRecord::item));
    RETURN_IF_ERROR(stream.write(m_key, writeMain, asWord(!hasSelect)));
    if (hasSelect)
        RETURN_IF_ERROR(stream.write(asCompact(m_selectKind), m_selectIndex));
    return stream.endRecord();
}

Status RDPromptingVarLinkItem::readItemRecords(CSRecordStream& stream, const RDFieldManager& main)
{
    RDFieldDefinition* mainField = nullptr;
    bool hasNoSelect = true;
    RETURN_IF_ERROR(stream.openRecord(LinkRecord::item));
    RETURN_IF_ERROR(stream.read(m_key, [&] { return main.readFieldRefEx(mainField, stream); }, asWord(hasNoSelect)));
    m_selectStated = false;
    m_selectKind = noSelectField;
    m_selectName.clear();
    if (!hasNoSelect)
        RETURN_IF_ERROR(stream.read(asCompact(m_selectKind), m_selectIndex));
    m_mainField.set(mainField);
    return stream.closeRecord();
}

Status RDPromptingVarLinkItem::writeArchive(CSArchive& archive)
{
    refreshStoredNumbers();
    RDFieldDefinition* main = m_mainField.get();
    // Unlike the record form, a copy cannot do without its main field. This test and the index
    // test below come before the first write, so a refused link puts nothing into the archive.
    if (!main || !main->getOwner())
        return Status::notSupported;
    const bool hasSelect = m_selectField && m_selectIndex != noFieldIndex;
    const std::uint16_t mainIndex = main->getOwner()->getFieldIndexInKind(*main);
    if (mainIndex == noFieldIndex)
        return reportError(FieldError::badReference);
    RETURN_IF_ERROR(archive.write(m_key, static_cast<std::uint16_t>(main->getFieldKind()), mainIndex));
    RETURN_IF_ERROR(archive.writeString(main->getName()));
    RETURN_IF_ERROR(archive.write(asShort(!hasSelect)));
    if (hasSelect) {
        RETURN_IF_ERROR(archive.write(asShort(m_selectKind), m_selectIndex));
        RETURN_IF_ERROR(archive.writeString(m_selectField->getName()));
    }
    return Status::ok;
}

Status RDPromptingVarLinkItem::readArchive(CSArchive& archive, const RDFieldManager& main)
{
    RDFieldDefinition* mainField = nullptr;
    StoredFieldRef mainReference;
    std::uint16_t mainKind = 0;
    bool hasNoSelect = true;
    RETURN_IF_ERROR(archive.read(m_key, mainKind, mainReference.index));
    RETURN_IF_ERROR(archive.readString(mainReference.name));
    mainReference.kind = static_cast<FieldKind>(mainKind);
    if (failed(main.resolveFieldRef(mainReference, mainField)) || !mainField)
        return reportError(FieldError::badReference);
    RETURN_IF_ERROR(archive.read(asShort(hasNoSelect)));
    m_selectStated = true;
    m_selectKind = noSelectField;
    m_selectName.clear();
    if (!hasNoSelect) {
        RETURN_IF_ERROR(archive.read(asShort(m_selectKind), m_selectIndex));
        RETURN_IF_ERROR(archive.readString(m_selectName));
    }
    // Set last, so a read that fails earlier leaves the main field as it was.
    m_mainField.set(mainField);
    return Status::ok;
}

Status RDPromptingVarLinkItem::serialize(CSArchive& archive)
{
    if (archive.isStoring())
        return Status::notSupported;
    std::uint16_t version = 0;
    RETURN_IF_ERROR(archive.read(version));
    // Version 0x0500 holds the key and the main field; 0x0501 adds the flag and, when that is
    // false, kind and index. A 0x0500 link thus reaches resolve without a select field, which is
    // then derived from the parameter's name.
    if (version != LinkRecord::legacyVersion && version != LinkRecord::legacySelectFieldVersion)
        return StreamError::badVersion;
    RDFieldDefinition* mainField = nullptr;
    RETURN_IF_ERROR(archive.read(m_key));
    RETURN_IF_ERROR(archive.readObject(mainField));
    m_mainField.set(mainField);
    m_selectKind = noSelectField;
    if (version == LinkRecord::legacySelectFieldVersion) {
        bool hasNoSelect = true;
        RETURN_IF_ERROR(archive.read(asShort(hasNoSelect)));
        if (!hasNoSelect)
            RETURN_IF_ERROR(archive.read(asShort(m_selectKind), m_selectIndex));
    }
    return Status::ok;
}

} // namespace zentyr
