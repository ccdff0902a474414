// The stored forms of a field object.
#include "model/objects/field/RDFieldObject.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/Handles.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectFormats.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectRecords.h"

namespace zentyr {
namespace {

/// Older versions lack these special fields, so a reference names another, and the real one is given after it.
bool needsRebinding(const RDFieldDefinition& field, std::uint16_t index)
{
    // Both ends belong to the range: special fields 18, 19 and 20 are marked, 17 and 21 are not.
    constexpr std::uint16_t firstNewIndex = 18;
    constexpr std::uint16_t lastNewIndex = 20;
    return field.isSpecialVarField() && index >= firstNewIndex && index <= lastNewIndex;
}

// A field's kind in encapsulated pages

constexpr std::uint8_t constantFlag = 0x10;
// The flags lie above the low four bits, which hold the kind's code. A summary evaluated while
// printing gives 6 | 0x20 = 0x26, and with a display string formula 0x66.
constexpr std::uint8_t printTimeFlag = 0x20;
constexpr std::uint8_t displayStringFlag = 0x40;
// It has the same value as constantFlag but goes into another byte, the one with the summary's
// placement, so the two never meet.
constexpr std::uint8_t secondFieldFlag = 0x10;

struct PageKindCode
{
    FieldKind kind;
    std::uint8_t code;
};

// The codes are part of the written form and must stay below 0x10, or they would run into the
// flags. A kind without an entry is written as 0.
constexpr PageKindCode pageKindCodes[] = {{FieldKind::database, 1},  {FieldKind::formula, 5},
                                          {FieldKind::summary, 6},   {FieldKind::specialVar, 7},
                                          {FieldKind::groupName, 8}, {FieldKind::parameter, 9}};

std::uint8_t pageKindByte(const RDFieldDefinition& field)
{
    const auto* entry = std::ranges::find(pageKindCodes, field.getFieldKind(), &PageKindCode::kind);
    return (entry != std::end(pageKindCodes) ? entry->code : 0) |
           (field.isEvaluatedBeforeReadingRecords() ? constantFlag : 0) |
           (field.isEvaluatedWhilePrintingRecords() ? printTimeFlag : 0);
}

// Writes the field's name and kind, and for a field that is itself a summary also its group level.
// Other fields end after the kind byte.
Status writeSummarizedField(CSRecordStream& stream, const RDFieldDefinition& field)
{
    RETURN_IF_ERROR(stream.write(field.getName(), pageKindByte(field)));
    const auto* summary = objectCast<RDSummaryFieldDefinition>(&field);
    return summary ? stream.write(asCompact(summary->getGroupLevel())) : Status::ok;
}

// The items follow each other without lengths or tags: placement, then operation and group level
// for an area pair only, then one or two fields. A reader can find its way only by the placement
// byte, so that has to come first.
Status writeSummaryItems(CSRecordStream& stream, const RDSummaryFieldDefinition& summary)
{
    const SummaryKey key = summary.getKey();
    if (!key.field)
        return Status::notSupported;

    const SummaryPlacement placement = summary.getPlacement();
    // The flag says whether a second field follows. It shares the byte with the placement, whose
    // values must therefore stay below 0x10.
    RETURN_IF_ERROR(stream.write(asByte(static_cast<int>(placement) | (key.secondField ? secondFieldFlag : 0))));
    if (placement == SummaryPlacement::areaPair)
        RETURN_IF_ERROR(stream.write(asCompact(key.operation), asCompact(summary.getGroupLevel())));
    RETURN_IF_ERROR(writeSummarizedField(stream, *key.field));
    return key.secondField ? writeSummarizedField(stream, *key.secondField) : Status::ok;
}

} // namespace

// Report files

Status RDFieldObject::writeRecords(CSRecordStream& stream) const
{
    // Body, parts and end record have to keep this order, since readObjectRecords takes them in
    // the same one.
    RETURN_IF_ERROR(writeBody(stream));
    RETURN_IF_ERROR(writePartRecords(stream));
    return stream.writeRecord(ObjectFileRecord::fieldEnd);
}

Status RDFieldObject::writeBody(CSRecordStream& stream) const
{
    // Such a record could not be read again.
    if (!m_field || !m_field->getOwner())
        return Status::notSupported;

    // The field's owner supplies both the index within the kind and the written reference, so a
    // field without an owner is turned away above.
    RDFieldManager& fields = *m_field->getOwner();
    const std::uint16_t index = fields.getFieldIndexInKind(*m_field);
    // The arguments are written in the order given, and readBody must list them in the same order.
    // The count of active items comes before the count of all: with three items, two of them with
    // numeric values, the record holds 2 and 3, and three item records follow in writePartRecords.
    return stream.writeRecord(
        ObjectFileRecord::field, [&] { return RDReportObject::writeRecords(stream); },
        [&] { return fields.writeFieldDefinition(m_field.get(), stream); }, asWord(m_highlighting.getActiveCount()),
        [&] { return stream.writeCount<std::uint16_t>(getHighlightingItems().size()); },
        asWord(needsRebinding(*m_field, index)), index, asCompact(m_field->getFieldKind()));
}

// Only a running total with its percentage flag set gives true. The answer depends on the field,
// so a reader may ask only after the field has been set.
bool RDFieldObject::showsPercentage() const
{
    const auto* total = objectCast<RDRunningTotalFieldDefinition>(m_field.get());
    return total && total->isPercentageFlagSet();
}

Status RDFieldObject::writeFieldFormat(CSRecordStream& stream) const
{
    if (!showsPercentage())
        return m_fieldFormat->writeRecords(stream);

    // The file has the plain form, and the reader adds the percent sign. Saving must not change the object, though.
    const RDNumericFieldFormatInstance number = m_fieldFormat->number();
    const RDNumericFieldFormatInstance currency = m_fieldFormat->currency();
    const RDCommonFieldFormatInstance common = m_fieldFormat->common();
    // Runs after the records are written, and also when writing fails, so the object gets its
    // percent form back either way.
    const ScopeExit restore([&] {
        m_fieldFormat->number().assignOptions(number);
        m_fieldFormat->currency().assignOptions(currency);
        m_fieldFormat->common().assignOptions(common);
    });
    m_fieldFormat->setPercentFormat(false);
    return m_fieldFormat->writeRecords(stream);
}

// The order is that of readContentRecords. The items go last, and their number is already in the
// body.
Status RDFieldObject::writePartRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(RDReportObject::writePartRecords(stream));
    RETURN_IF_ERROR(m_fontColour->writeRecords(stream));
    RETURN_IF_ERROR(writeFieldFormat(stream));
    for (const auto& item : getHighlightingItems())
        RETURN_IF_ERROR(item->writeItemRecords(stream, *this));
    return Status::ok;
}

Status RDFieldObject::readObjectRecords(CSRecordStream& stream, RDSection& section)
{
    // The body gives the number of items, but their records come only after the formats, so the
    // count is carried from one step to the next.
    std::size_t highlightingCount = 0;
    RETURN_IF_ERROR(readBody(stream, section, highlightingCount));
    RETURN_IF_ERROR(readContentRecords(stream, section, highlightingCount));
    return stream.readRecord(ObjectFileRecord::fieldEnd);
}

Status RDFieldObject::readBody(CSRecordStream& stream, RDSection& section, std::size_t& highlightingCount)
{
    const RDFieldManager& fields = *section.getReportDefinition()->getFieldManager();
    RDFieldDefinition* field = nullptr;
    bool rebinds = false;
    // These starting values stand for a record that ends after the first count. As rebinds is then
    // false, the field named by the reference is kept.
    std::uint16_t index = noFieldIndex;
    FieldKind kind = FieldKind::none;
    // The first count is all that older versions have, and where there is a second that replaces it.
    RETURN_IF_ERROR(stream.readRecord(
        ObjectFileRecord::field, [&] { return RDReportObject::readRecords(stream); },
        [&] { return fields.readFieldRefEx(field, stream); }, asWord(highlightingCount),
        ifMore(asWord(highlightingCount), asWord(rebinds), index, asCompact(kind))));

    // The kind comes from the file and is checked before it is used for the lookup. If no field
    // has that index, the one from the reference stays in place.
    if (RDFieldDefinition* real = rebinds && isKnownKind(kind) ? fields.getNthFieldOfKind(kind, index) : nullptr)
        field = real;
    if (!field)
        return StreamError::badVersion;
    m_field.set(field);
    return Status::ok;
}

Status RDFieldObject::readContentRecords(CSRecordStream& stream, RDSection& section, std::size_t highlightingCount)
{
    RETURN_IF_ERROR(readPartRecords(stream, section));
    RETURN_IF_ERROR(m_fontColour->readRecords(stream, *getFieldManager()));
    RETURN_IF_ERROR(m_fieldFormat->readRecords(stream, *getFieldManager()));
    followSystemDefaults();
    // Must come after the format has been read, which would otherwise overwrite it. This is the
    // counterpart of writeFieldFormat, which stores the form without the percent sign.
    if (showsPercentage())
        m_fieldFormat->setPercentFormat(true);
    // A formula that does not compile must not keep the report from opening.
    ignoreStatus(attachFormulas());

    // The items are gathered apart from the object, so if one cannot be read the object's present
    // items stay as they are.
    HighlightingItems items;
    for (std::size_t index = 0; index < highlightingCount; ++index) {
        std::unique_ptr<HighlightingItem> item;
        RETURN_IF_ERROR(HighlightingItem::readItem(stream, item, *this));
        items.push_back(std::move(item));
    }
    return adoptHighlightingItems(std::move(items));
}

Status RDFieldObject::adoptHighlightingItems(HighlightingItems items)
{
    // With nothing before and nothing now there are no formulas to make again. An empty list that
    // replaces existing items does go on, so that formulas made from the old ones do not remain.
    if (items.empty() && getHighlightingItems().empty())
        return Status::ok;
    m_highlighting.assign(std::move(items));
    // The formulas are not stored with the formats: they are made again from the items. Like the formats' own, one
    // that does not compile must not keep the report from opening.
    ignoreStatus(rebuildHighlighting());
    return Status::ok;
}

// Older report files

Status RDFieldObject::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDReportObject::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(ObjectFileRecord::legacyVersion));
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(archive.readObject(field));
    // A field object without its field could not be saved again: the file is damaged there.
    if (!field)
        return StreamError::badVersion;
    // The field is set before the formats are loaded and their formulas attached, which is the
    // same order as in the other ways of reading.
    m_field.set(field);
    RETURN_IF_ERROR(loadLegacyFormat(archive, m_fontColour));
    // One without a font could not be saved again: it takes the font of a new field, as black text.
    if (!m_fontColour->getFont()) {
        // The default may be missing too. In that case the object is left without a font and
        // loading goes on.
        if (LogicalFont* font = getDefaultFontWhileReading(archive, NewObjectFontKind::field))
            m_fontColour = std::make_unique<RDFontColour>(font, RGB(0, 0, 0));
    }
    RETURN_IF_ERROR(loadLegacyFormat(archive, m_fieldFormat));
    followSystemDefaults();
    ignoreStatus(attachFormulas());
    return Status::ok;
}

// Copies

Status RDFieldObject::store(CSArchive& archive) const
{
    // Writes the field itself, not a reference by index as the report file has it. The field
    // format goes out as it stands, percent sign included, so loading a copy has nothing to put
    // back. loadFromClipboard reads the parts in this order.
    if (!m_field)
        return Status::notSupported;
    RETURN_IF_ERROR(RDReportObject::store(archive));
    RETURN_IF_ERROR(m_field->store(archive));
    RETURN_IF_ERROR(m_fontColour->storeToArchive(archive));
    RETURN_IF_ERROR(m_fieldFormat->storeToArchive(archive));
    // A 16-bit count precedes the items, and loadFromClipboard reads it as the same type.
    return archive.write(
        listOf<std::uint16_t>(getHighlightingItems(), [&](const auto& item) { return item->storeToArchive(archive); }));
}

Status RDFieldObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    {
        // The formulas may use the field's value, and so must not compile before they have been given the field.
        RDReportDefinition& report = *section.getReportDefinition();
        // Where a structure change was going on already, it is left open for whoever began it.
        // Only a change begun here is ended here.
        const bool wasChanging = report.isInStructureChange();
        report.beginStructureChange();
        // Ends the change on a failed read as well, or the report would be left in the middle of
        // it.
        const ScopeExit endChange([&] {
            if (!wasChanging)
                ignoreStatus(report.endStructureChange(true));
        });
        RETURN_IF_ERROR(RDReportObject::loadFromClipboard(archive, data, section));
        RETURN_IF_ERROR(loadFieldAndFormats(archive, section));
    }
    // The block above has closed by now, so the link is checked, and the highlighting formulas are
    // made, after the change has ended.
    recheckReportPartLink();

    std::uint16_t highlightingCount = 0;
    RETURN_IF_ERROR(archive.read(highlightingCount));
    HighlightingItems items;
    for (std::uint16_t index = 0; index < highlightingCount; ++index) {
        std::unique_ptr<HighlightingItem> item;
        RETURN_IF_ERROR(HighlightingItem::readItemFromArchive(archive, *this, item));
        items.push_back(std::move(item));
    }
    return adoptHighlightingItems(std::move(items));
}

Status RDFieldObject::loadFieldAndFormats(CSArchive& archive, RDSection& section)
{
    RDFieldManager& fields = *getFieldManager();
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(fields.readFieldDefinition(archive, field, &section));
    if (!field)
        return StreamError::badVersion;
    // From here on the object has its field, which the formulas attached below may refer to.
    m_field.set(field);

    RETURN_IF_ERROR(m_fontColour->loadFromArchive(archive, fields));
    RETURN_IF_ERROR(m_fieldFormat->loadFromArchive(archive, fields));
    ignoreStatus(attachFormulas());
    return Status::ok;
}

// Encapsulated pages

Status RDFieldObject::writePageRecord(CSRecordStream& stream)
{
    if (!m_field)
        return Status::notSupported;

    // Only whether there is a formula matters here. It becomes a bit of the kind byte, and the
    // formula itself is not written at this place.
    const bool hasDisplayString = getObjectFormat().getConditionFormula(FormatPropertyId::displayString);
    const auto* summary = objectCast<RDSummaryFieldDefinition>(m_field.get());
    // The first name is the field's, and the one after the tool tip is the object's own. The
    // summary items close the record, and for a field that is no summary nothing is added. If they
    // cannot be written, the whole record fails.
    return stream.writeRecord(
        ObjectFileRecord::inPages(*kind().pageTag), [&] { return RDReportObject::writePageRecord(stream); },
        m_field->getName(), asCompact(getValueType()),
        asByte(pageKindByte(*m_field) | (hasDisplayString ? displayStringFlag : 0)), getToolTipText(), getName(),
        [&] { return summary ? writeSummaryItems(stream, *summary) : Status::ok; });
}

} // namespace zentyr
