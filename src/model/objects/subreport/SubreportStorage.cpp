// The stored forms of a subreport object.
#include "model/objects/subreport/RDSubreportObject.h"

#include "fields/RDFieldManager.h"
#include "formats/object/RDFontColour.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectFormats.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectRecords.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

/// Caption formulas are stored as references; the property gives a formula its kind.
void takeCaption(RDFieldDefinition* field, FormatPropertyId property, FieldRef<RDFormulaFieldDefinition>& slot)
{
    // A field that is not a formula leaves the slot empty, so the caption is dropped and loading
    // goes on.
    auto* formula = objectCast<RDFormulaFieldDefinition>(field);
    if (formula)
        formula->setPropertyName(property);
    // Set even when there is no formula, so that a caption the slot held before does not outlive
    // the load.
    slot.set(formula);
}

Status writeFormulaRef(CSRecordStream& stream, const RDFormulaFieldDefinition* formula)
{
    // The formula's owner writes the reference, so a formula without an owner is stored as no
    // field. Something is written in either case, since the reader expects a reference at this
    // place in the record.
    return formula && formula->getOwner() ? formula->getOwner()->writeFieldDefinition(formula, stream)
                                          : RDFieldManager::writeNoField(stream);
}

} // namespace

// Report files

Status RDSubreportObject::writeRecords(CSRecordStream& stream) const
{
    // Must come before the list is written, so that incomplete links do not reach the file. It
    // changes the list although this method is const. A list that ends up empty is still a list:
    // its flag is written as 1 and its records follow.
    if (m_links)
        m_links->purgeIncomplete();
    // The order of the values is that of readObjectRecords, with the base's records first. The
    // flag for blank subreports has to stay last, because the reader treats it as the one value
    // that may be absent.
    RETURN_IF_ERROR(stream.writeRecord(
        ObjectFileRecord::subreport, [&] { return RDReportObject::writeRecords(stream); }, m_subreportId,
        asWord(m_links != nullptr), asWord(m_onDemand),
        [&] { return writeFormulaRef(stream, m_onDemandCaption.get()); },
        [&] { return writeFormulaRef(stream, m_previewTabCaption.get()); }, asWord(m_suppressBlankSubreport)));
    RETURN_IF_ERROR(writePartRecords(stream));
    // The reader takes font and colour records without any flag that could announce their absence,
    // so an object that has none cannot be written.
    if (!m_fontColour)
        return Status::notSupported;
    RETURN_IF_ERROR(m_fontColour->writeRecords(stream));
    if (m_links)
        RETURN_IF_ERROR(m_links->writeRecords(stream));
    // The reader demands this closing record, with or without links.
    return stream.writeRecord(ObjectFileRecord::subreportEnd);
}

Status RDSubreportObject::readObjectRecords(CSRecordStream& stream, RDSection& section)
{
    // The section supplies the field manager that resolves the references, so it must already
    // belong to a report.
    const RDFieldManager& fields = *section.getReportDefinition()->getFieldManager();
    bool hasLinks = false;
    RDFieldDefinition* onDemandCaption = nullptr;
    RDFieldDefinition* previewTabCaption = nullptr;
    // Files written before the option existed end before it, and leave it off.
    m_suppressBlankSubreport = false;
    RETURN_IF_ERROR(stream.readRecord(
        ObjectFileRecord::subreport, [&] { return RDReportObject::readRecords(stream); }, m_subreportId,
        asWord(hasLinks), asWord(m_onDemand), [&] { return fields.readFieldRefEx(onDemandCaption, stream); },
        [&] { return fields.readFieldRefEx(previewTabCaption, stream); }, ifMore(asWord(m_suppressBlankSubreport))));
    // Taken only once the whole record has been read; if reading it fails, the slots keep what
    // they had.
    takeCaption(onDemandCaption, FormatPropertyId::onDemandSubreport, m_onDemandCaption);
    takeCaption(previewTabCaption, FormatPropertyId::subreportTabText, m_previewTabCaption);

    RETURN_IF_ERROR(readPartRecords(stream, section));
    m_fontColour = std::make_unique<RDFontColour>();
    RETURN_IF_ERROR(m_fontColour->readRecords(stream, *getFieldManager()));
    // A failure to attach the format does not fail the load; the font and colour just read are
    // kept.
    ignoreStatus(attachFormat(*this, *m_fontColour));
    if (hasLinks) {
        auto links = std::make_unique<RDSubreportPromptingVarLinkObject>();
        const Status status = links->readListRecords(stream, fields);
        // The object takes the list before the status is looked at, so after a failed read it owns
        // whatever links were read.
        m_links = std::move(links);
        RETURN_IF_ERROR(status);
    }
    RETURN_IF_ERROR(stream.readRecord(ObjectFileRecord::subreportEnd));
    // Comes last, so that an object whose records could not be read to the end never enters the
    // report's list from here.
    registerWithReport(section);
    return Status::ok;
}

// Older report files

Status RDSubreportObject::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDReportObject::serialize(archive));
    std::uint16_t version = 0;
    RETURN_IF_ERROR(archive.read(version));
    // Both bounds are accepted. The lower one is the form without on-demand data, and every
    // accepted version above it has the flag and the two captions.
    if (version < ObjectFileRecord::legacyVersion || version > ObjectFileRecord::legacySubreportVersion)
        return StreamError::badVersion;
    RETURN_IF_ERROR(archive.read(m_subreportId));
    RETURN_IF_ERROR(loadLegacyFormat(archive, m_fontColour));
    // One without a font could not be saved again: it takes the font of a new subreport, as black text.
    if (!m_fontColour || !m_fontColour->getFont()) {
        LogicalFont* font = getDefaultFontWhileReading(archive, NewObjectFontKind::field);
        // Even without a default font an empty font and colour is made, because writeRecords
        // refuses an object that has none at all.
        m_fontColour = font ? std::make_unique<RDFontColour>(font, RGB(0, 0, 0)) : std::make_unique<RDFontColour>();
    }
    RETURN_IF_ERROR(archive.readObject(m_links));
    // For the lowest version the on-demand flag and the captions keep the values the object
    // already had, which for a new object are off and none.
    if (version > ObjectFileRecord::legacyVersion) {
        RDFieldDefinition* onDemandCaption = nullptr;
        RDFieldDefinition* previewTabCaption = nullptr;
        RETURN_IF_ERROR(archive.read(asShort(m_onDemand)));
        RETURN_IF_ERROR(archive.readObject(onDemandCaption));
        RETURN_IF_ERROR(archive.readObject(previewTabCaption));
        takeCaption(onDemandCaption, FormatPropertyId::onDemandSubreport, m_onDemandCaption);
        takeCaption(previewTabCaption, FormatPropertyId::subreportTabText, m_previewTabCaption);
    }
    // Unlike the other two loaders this one is given no section, and registers only if the object
    // already has one.
    if (RDSection* section = getSection())
        registerWithReport(*section);
    return Status::ok;
}

// Copies

Status RDSubreportObject::store(CSArchive& archive) const
{
    // Whatever is added here must be added at the same place in loadFromClipboard, which reads
    // these values back one by one without tags.
    RETURN_IF_ERROR(RDReportObject::store(archive));
    RETURN_IF_ERROR(archive.write(m_subreportId, asShort(m_links != nullptr), asShort(m_onDemand)));
    RETURN_IF_ERROR(RDFieldDefinition::writeOptionalField(archive, m_onDemandCaption.get()));
    RETURN_IF_ERROR(RDFieldDefinition::writeOptionalField(archive, m_previewTabCaption.get()));
    // An object without font and colour stores a default one to fill the place, whereas
    // writeRecords gives up in that case.
    RETURN_IF_ERROR(m_fontColour ? m_fontColour->storeToArchive(archive) : RDFontColour().storeToArchive(archive));
    if (m_links)
        RETURN_IF_ERROR(m_links->writeArchive(archive));
    return archive.write(asShort(m_suppressBlankSubreport));
}

Status RDSubreportObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    RETURN_IF_ERROR(RDReportObject::loadFromClipboard(archive, data, section));
    RDFieldManager& fields = *getFieldManager();
    bool hasLinks = false;
    RETURN_IF_ERROR(archive.read(m_subreportId, asShort(hasLinks), asShort(m_onDemand)));
    // These hold each caption until the object's own slot has taken it, and let go by themselves
    // if a later read fails.
    FieldRef<> onDemandCaption;
    FieldRef<> previewTabCaption;
    RETURN_IF_ERROR(RDFieldDefinition::readOptionalField(archive, onDemandCaption, fields));
    RETURN_IF_ERROR(RDFieldDefinition::readOptionalField(archive, previewTabCaption, fields));
    takeCaption(onDemandCaption.field(), FormatPropertyId::onDemandSubreport, m_onDemandCaption);
    takeCaption(previewTabCaption.field(), FormatPropertyId::subreportTabText, m_previewTabCaption);

    m_fontColour = std::make_unique<RDFontColour>();
    RETURN_IF_ERROR(m_fontColour->loadFromArchive(archive, fields));
    ignoreStatus(attachFormat(*this, *m_fontColour));
    // Without the flag m_links is left alone, so the object is expected to come here without a
    // list.
    if (hasLinks) {
        m_links = std::make_unique<RDSubreportPromptingVarLinkObject>();
        RETURN_IF_ERROR(m_links->readArchive(archive, fields));
    }
    // Required here, not optional as in report files, since store writes it for every object.
    RETURN_IF_ERROR(archive.read(asShort(m_suppressBlankSubreport)));
    registerWithReport(section);
    return Status::ok;
}

// Encapsulated pages

Status RDSubreportObject::writePageRecord(CSRecordStream& stream)
{
    // The result is not needed: an object without such a text writes the description as the call
    // left it.
    std::wstring description;
    hasObjectFormatText(description);
    return stream.writeRecord(
        ObjectFileRecord::inPages(*kind().pageTag), [&] { return RDReportObject::writePageRecord(stream); },
        getSubreportName(), description, getName());
}

} // namespace zentyr
