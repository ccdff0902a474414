/*
 * Implements a field inside a paragraph: its link to the field, the text shown for it, and its
 * record, archive, legacy and clipboard forms. Formulas in the font colour and in the value format
 * are tied to the field, so they are bound again whenever the field is set and after the formats
 * are read. Formula errors in that step are ignored while loading, whereas stream errors end it.
 * The record and legacy readers set the field first and bind at the end; the archive reader takes
 * the formats first and delays compiling through a structure change of the report. The clipboard
 * block holds the archive form and is read by the same loader.
 */
#include "pages/text/RDFieldElement.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/valuetext/SampleValueText.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "pages/text/TextRecords.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSMemFile.h"
#include "support/files/CSSharedFile.h"
#include "support/options/Options.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

namespace {

constexpr std::size_t longestSample = 50;

} // namespace

RDFieldElement::RDFieldElement() : m_fieldFormat(std::make_unique<RDFieldFormat>()) {}

// Both formats are copied before the body runs, because setField binds their formulas and needs
// them to exist.
RDFieldElement::RDFieldElement(RDFieldDefinition* field, const RDFontColour& fontColour,
                               const RDFieldFormat& fieldFormat)
    : RDParagraphElement(fontColour), m_fieldFormat(std::make_unique<RDFieldFormat>(fieldFormat))
{
    // A formula that does not compile is simply not applied.
    ignoreStatus(setField(field));
}

RDFieldElement::~RDFieldElement() = default;

// The copy is made through the constructor, so its formulas are bound anew to the same field. The
// character spacing is no argument there and has to be copied separately.
std::unique_ptr<RDFieldElement> RDFieldElement::cloneFieldElement(const RDFontColour* fontColour,
                                                                  const RDFieldFormat* fieldFormat) const
{
    auto copy = std::make_unique<RDFieldElement>(getField(), fontColour ? *fontColour : getFontColour(),
                                                 fieldFormat ? *fieldFormat : getFieldFormat());
    copy->m_characterSpacing = m_characterSpacing;
    return copy;
}

// The field is set before the binding, which reads it back through getField. It stays set even
// when a formula fails and the status says so.
Status RDFieldElement::setField(RDFieldDefinition* field)
{
    m_field.set(field);
    return bindFormatsToField();
}

Status RDFieldElement::bindFormatsToField()
{
    // The font's status is kept until the value format has been bound too, so a bad font formula
    // does not leave the other formulas unbound. If both fail, the failure of the value format is
    // returned.
    const Status fontStatus = m_fontColour->attachFormulasToValueField(getField());
    RETURN_IF_ERROR(m_fieldFormat->attachFormulasToValueField(getField()));
    return fontStatus;
}

void RDFieldElement::refreshDefaultFormats()
{
    // The defaults depend on the value type, so without a field there is nothing to choose them by
    // and the format stays as it is.
    if (m_field && m_fieldFormat->common().useSystemDefaults)
        getDefaultFieldFormats().initialiseFieldFormat(*m_fieldFormat, m_field->getValueType());
}

std::wstring RDFieldElement::getText() const
{
    if (!m_field)
        return L"{}";

    FormattedValueText sample;
    // The name is used when the options ask for it, and also as the fallback when no sample can be
    // made for this type and format.
    const bool hasSample =
        !getReportViewOptions().showFields && succeeded(formatSampleValueText(sample, nullptr, m_field->getValueType(),
                                                                              m_field->getLength(), *m_fieldFormat));
    // Only the sample is cut: one of 70 characters becomes 50, or 52 with the braces. A name is
    // shown in full.
    return L'{' + (hasSample ? sample.buildFullText().substr(0, longestSample) : m_field->getName()) + L'}';
}

void RDFieldElement::collectFieldReferences(FieldCollector& collector) const
{
    RDParagraphElement::collectFieldReferences(collector);
    m_fieldFormat->visitConditionFormulas(collector);
    collector.add(getField());
}

// Acts only on a group summary in a section that has an area pair. It exchanges the field for the
// summary that belongs to that pair; other fields are left alone and count as success.
Status RDFieldElement::refreshField(RDSection& section)
{
    const auto* summary = objectCast<RDSummaryFieldDefinition>(getField());
    RDAreaPair* areaPair = section.getAreaPair();
    if (!summary || !summary->isGroupSummary() || !areaPair)
        return Status::ok;

    RDSummaryFieldDefinition* moved = nullptr;
    // If no summary can be had for the pair, the method returns here and the element keeps its
    // present field.
    RETURN_IF_ERROR(
        section.getReportDefinition()->getFieldManager()->getSummaryFieldForPair(*summary, *areaPair, moved));
    ignoreStatus(setField(moved));
    return Status::ok;
}

void RDFieldElement::onDependencyChanged(CSObject&, Notice notice, NoticeData data)
{
    // The sender is not passed along: dependents of this element get the notice from the element
    // and need not know its field.
    notifyDependents(notice, data);
}

Status RDFieldElement::writeRecords(CSRecordStream& stream) const
{
    // Covers two cases with one test, an element without a field and a field that no manager owns.
    // Neither can be written as a reference.
    RDFieldManager* fields = m_field ? m_field->getOwner() : nullptr;
    if (!fields)
        return reportError(Status::notSupported);

    // The reference names a stand-in for a special field that older versions lack, so the true index follows it.
    const std::uint16_t index = fields->getFieldIndexInKind(*m_field);
    const bool hasStandIn = fields->getFieldIndexForSaving(*m_field) != index;
    RETURN_IF_ERROR(stream.writeRecord(
        TextRecord::field, [&] { return fields->writeFieldDefinition(getField(), stream); }, unused<std::int32_t>(),
        m_characterSpacing, asWord(hasStandIn), index, asCompact(m_field->getFieldKind())));
    RETURN_IF_ERROR(m_fontColour->writeRecords(stream));
    RETURN_IF_ERROR(m_fieldFormat->writeRecords(stream));
    return stream.writeRecord(TextRecord::fieldEnd);
}

Status RDFieldElement::readFieldRecord(CSRecordStream& stream, RDFieldManager& fields)
{
    RDFieldDefinition* field = nullptr;
    bool hasStandIn = false;
    std::uint16_t index = 0;
    FieldKind kind = FieldKind::none;
    RETURN_IF_ERROR(stream.readRecord(
        TextRecord::field, [&] { return fields.readFieldRefEx(field, stream); }, unused<std::int32_t>(),
        ifMore(m_characterSpacing, [&] { return stream.read(asWord(hasStandIn), index, asCompact(kind)); })));

    const bool isKnownKind = static_cast<std::size_t>(kind) < fieldKindCount;
    RDFieldDefinition* original = hasStandIn && isKnownKind ? fields.getNthFieldOfKind(kind, index) : nullptr;
    // Sets the reference directly instead of through setField, because the formats have not been
    // read yet. readRecords binds them afterwards. If the true field is not found, the referenced
    // one is kept.
    m_field.set(original ? original : field);
    return Status::ok;
}

Status RDFieldElement::readRecords(CSRecordStream& stream, RDReportDefinition& report)
{
    RDFieldManager& fields = *report.getFieldManager();
    RETURN_IF_ERROR(readFieldRecord(stream, fields));
    RETURN_IF_ERROR(readFontColour(stream, report));
    RETURN_IF_ERROR(m_fieldFormat->readRecords(stream, fields));
    // Has to follow the reading of the format, which says whether the system defaults apply, and
    // precede the binding, which works on the final format.
    refreshDefaultFormats();
    // A report opens even if some of its formulas do not compile.
    ignoreStatus(bindFormatsToField());
    return stream.readRecord(TextRecord::fieldEnd);
}

// The order, which is font colour, value format, field and then the two trailing values, is the
// one loadFormatsAndField reads. An element without a field is refused before anything is written.
Status RDFieldElement::storeContents(CSArchive& archive) const
{
    if (!m_field)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(RDParagraphElement::storeContents(archive));
    RETURN_IF_ERROR(m_fieldFormat->storeToArchive(archive));
    RETURN_IF_ERROR(m_field->store(archive));
    return archive.write(unused<std::uint32_t>(), m_characterSpacing);
}

Status RDFieldElement::loadContents(CSArchive& archive, RDSection& section)
{
    // The formats come before the field that their formulas may use, so compiling waits until all is read.
    RDReportDefinition& report = *section.getReportDefinition();
    // A change that is already open belongs to a caller, who also ends it. Opening another is left
    // out so that the formulas wait for that caller.
    if (report.isInStructureChange())
        return loadFormatsAndField(archive, section);

    report.beginStructureChange();
    // Ends the change on every way out, so a failed load does not leave the report in it. The
    // result of ending it is dropped and only the status of the load is returned.
    const ScopeExit endChange([&] { ignoreStatus(report.endStructureChange(true)); });
    return loadFormatsAndField(archive, section);
}

Status RDFieldElement::loadFormatsAndField(CSArchive& archive, RDSection& section)
{
    RDFieldManager& fields = *section.getReportDefinition()->getFieldManager();
    RETURN_IF_ERROR(RDParagraphElement::loadContents(archive, section));
    // Loads into a new format and swaps it in when complete, so a failure leaves the old format
    // whole and the pointer is never null.
    auto fieldFormat = std::make_unique<RDFieldFormat>();
    RETURN_IF_ERROR(fieldFormat->loadFromArchive(archive, fields));
    m_fieldFormat = std::move(fieldFormat);

    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(fields.readFieldDefinition(archive, field, &section));
    ignoreStatus(setField(field));
    return archive.read(unused<std::uint32_t>(), m_characterSpacing);
}

// The field comes before its format here. Binding waits until the end, when the format has been
// replaced and the defaults have been applied.
Status RDFieldElement::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDParagraphElement::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(TextRecord::legacyVersion));
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(archive.readObject(field));
    m_field.set(field);

    std::unique_ptr<RDFieldFormat> fieldFormat;
    RETURN_IF_ERROR(archive.readObject(fieldFormat));
    // The archive may hold a null format. The present one is kept then, since the other methods
    // dereference the pointer without a check.
    if (fieldFormat)
        m_fieldFormat = std::move(fieldFormat);
    refreshDefaultFormats();

    // The word has no use here, but it is read so that the side stream moves past it. Without such
    // a stream there is nothing to skip.
    if (CSArchive* side = archive.getSlipArchive(SlipStreamId::spareWords))
        RETURN_IF_ERROR(side->read(unused<std::uint32_t>()));
    ignoreStatus(bindFormatsToField());
    return Status::ok;
}

Status RDFieldElement::copyToGlobalMemory(GlobalMemory& block) const
{
    CSSharedFile file;
    {
        // The inner scope closes and destroys the archive before the file gives up its memory, so
        // all that was written is in the block and nothing refers to the file any longer.
        CSArchive archive(file, ArchiveMode::store);
        RETURN_IF_ERROR(storeContents(archive));
        RETURN_IF_ERROR(archive.close());
    }
    // `block` is assigned only after storing has succeeded; earlier failures leave the caller's
    // block alone. An empty result is reported as lack of memory.
    block = file.detach();
    return block ? Status::ok : reportError(Status::memoryFull);
}

Status RDFieldElement::pasteFromGlobalMemory(HGLOBAL block, RDSection& section)
{
    CSMemFile file(LockedGlobal<>(block).span());
    CSArchive archive(file, ArchiveMode::load);
    // Goes through loadContents rather than the inner loader, so a paste also holds back compiling
    // until both the formats and the field are there.
    return loadContents(archive, section);
}

} // namespace zentyr
