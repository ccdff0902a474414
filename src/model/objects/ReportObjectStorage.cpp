// The parts of the stored forms that all report objects share.
#include "model/objects/RDReportObject.h"
#include "document/DefinitionBeingRead.h"

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectRecords.h"
#include "model/objects/ObjectFormats.h"
#include "model/objects/RDReportPartLink.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamDocument.h"

namespace zentyr {
namespace {

// The check takes points, so the four margins go through it as two pairs, (left, top) and (right,
// bottom), and are put together again in the order left, top, right, bottom.
ObjectMargins checkedMargins(const ObjectMargins& margins)
{
    const TwipsPoint before = ObjectFileRecord::checkedPoint({margins.left, margins.top});
    const TwipsPoint after = ObjectFileRecord::checkedPoint({margins.right, margins.bottom});
    return {before.x, before.y, after.x, after.y};
}

} // namespace

// Report files

Status RDReportObject::writeRecords(CSRecordStream& stream) const
{
    // The order of the items is the file format, and readRecords has to follow it exactly. The
    // lambdas write the name, the tag and the link at their place within the sequence.
    return stream.writeRecord(
        ObjectFileRecord::reportObject, m_size, asCompactLong(m_margins), [&] { return writeNameItems(stream); },
        [&] { return m_xmlTag.writeRecords(stream); },
        [&] { return RDReportPartLink::writeRecords(stream, m_reportPartLink.get(), m_objectFormat->hyperlinkType); },
        m_repository.objectId, m_repository.version, m_repository.reservedNumber, m_repository.reservedText);
}

Status RDReportObject::readRecords(CSRecordStream& stream)
{
    const auto readName = [&] { return readNameItems(stream); };
    const auto readXmlTag = [&] { return m_xmlTag.readRecords(stream); };
    const auto readLink = [&] { return readLinkRecord(stream); };
    const auto readRepository = [&] {
        return stream.read(m_repository.objectId, m_repository.version, m_repository.reservedNumber);
    };
    // Everything after the name is optional. A record that ends early leaves the tag, the link and
    // the repository data as they were.
    RETURN_IF_ERROR(stream.readRecord(ObjectFileRecord::reportObject, m_size, asCompactLong(m_margins), readName,
                                      ifMore(readXmlTag, readLink, readRepository, m_repository.reservedText)));
    // The numbers come from a file, so they are brought through the same checks as in the other
    // loaders before anything uses them.
    m_size = ObjectFileRecord::checkedSize(m_size);
    m_margins = checkedMargins(m_margins);
    return Status::ok;
}

Status RDReportObject::readLinkRecord(CSRecordStream& stream)
{
    bool hasRecord = false;
    // A failed look at the next record is treated like a missing link. Nothing has been taken over
    // at this point, so the object merely stays without one.
    if (failed(stream.peekRecordTag(ObjectFileRecord::reportPartLink.tag, hasRecord)) || !hasRecord)
        return Status::ok;

    auto link = std::make_unique<RDReportPartLink>(this);
    RETURN_IF_ERROR(link->readRecords(stream));
    // An empty record was written for a null or incomplete link, and is dropped here so that the
    // pointer stays null. The texts are not compiled yet; that happens when setReportPartLink
    // rechecks the link.
    if (!link->isEmpty())
        m_reportPartLink = std::move(link);
    return Status::ok;
}

// Empties `other` of its tag, repository data, link and name, so it should not be used as a
// complete object afterwards.
void RDReportObject::takeRecordsFrom(RDReportObject& other, const CSRecordStream& stream)
{
    m_size = other.m_size;
    m_margins = other.m_margins;
    m_xmlTag = std::move(other.m_xmlTag);
    m_repository = std::move(other.m_repository);
    // The link was read with `other` as its owner. setReportPartLink makes this object the owner
    // and then compiles the formulas.
    setReportPartLink(std::move(other.m_reportPartLink));

    // The name is copied and then cleared in `other` before it is restored here, so that the two
    // objects do not claim the same unique name at once.
    const std::wstring name = other.uniqueName().current();
    other.uniqueName().clear();
    // The cast gives null if the stream has no document or one of another type.
    restoreName(name, other.getNameNumber(), dynamic_cast<ObjectDocument*>(stream.getDocument()));
}

Status RDReportObject::writePartRecords(CSRecordStream& stream) const
{
    if (!m_containerRef)
        return Status::notSupported;
    // Container reference, object format, border: readPartRecords reads them back in this order.
    RETURN_IF_ERROR(m_containerRef->writeRecords(stream));
    RETURN_IF_ERROR(m_objectFormat->writeRecords(stream));
    return m_adornment->writeRecords(stream);
}

Status RDReportObject::readPartRecords(CSRecordStream& stream, RDSection& section)
{
    RETURN_IF_ERROR(RDContainerRef::readContainerRef(stream, m_containerRef));
    // The reference that was read is bound to the section now being filled.
    m_containerRef->setContainer(&section);

    RDFieldManager& fields = *getFieldManager();
    RETURN_IF_ERROR(m_objectFormat->readRecords(stream, fields));
    RETURN_IF_ERROR(m_adornment->readRecords(stream, fields));
    // A formula that does not compile must not keep the report from opening.
    ignoreStatus(attachObjectFormulas());
    return Status::ok;
}

Status RDReportObject::readObjectRecords(CSRecordStream& /*stream*/, RDSection& /*section*/)
{
    // Refused at this level: there is no record here that would be common to all objects.
    return Status::notSupported;
}

// Older report files

LogicalFont* RDReportObject::getDefaultFontWhileReading(const CSArchive& archive, NewObjectFontKind kind) const
{
    // An object that is still being read may not reach its report yet. The report is then found
    // through the archive, and if that fails too the result is null.
    if (LogicalFont* font = getDefaultFont(kind))
        return font;
    const RDReportDefinition* report = definitionOfArchive(archive);
    FontManager* fonts = report ? report->getFontManager() : nullptr;
    return fonts ? getNewObjectDefaultFont(*fonts, kind) : nullptr;
}

Status RDReportObject::serialize(CSArchive& archive)
{
    // This older form is only read. Copies are written by store, and report files by writeRecords.
    if (archive.isStoring())
        return Status::notSupported;
    RETURN_IF_ERROR(RDNamedObjectWithProxy::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(ObjectFileRecord::legacyVersion));

    // Not straight into the member: the objects that are met on the way must not see a reference that is half read.
    std::unique_ptr<RDContainerRef> container;
    RETURN_IF_ERROR(archive.readObject(container));
    m_containerRef = std::move(container);
    RETURN_IF_ERROR(loadConnections(archive));

    // A 32-bit number precedes the size. It is read past and not kept.
    RETURN_IF_ERROR(archive.read(unused<std::uint32_t>(), m_size, m_margins));
    m_size = ObjectFileRecord::checkedSize(m_size);
    m_margins = checkedMargins(m_margins);

    RETURN_IF_ERROR(loadLegacyFormat(archive, m_objectFormat));
    return loadLegacyFormat(archive, m_adornment);
}

// Copies

Status RDReportObject::store(CSArchive& archive) const
{
    // The class comes first because loadCopy needs it to create the object. That is why
    // loadFromClipboard starts at the size; the rest of the order is the same in both.
    RETURN_IF_ERROR(archive.writeClass(getRuntimeClass()));
    RETURN_IF_ERROR(archive.write(m_size, m_margins));
    RETURN_IF_ERROR(m_objectFormat->storeToArchive(archive));
    RETURN_IF_ERROR(m_adornment->storeToArchive(archive));
    RETURN_IF_ERROR(writeName(archive));
    RETURN_IF_ERROR(m_xmlTag.store(archive));
    // An object without a link writes three empty texts, so the reader can always expect three.
    for (const RDReportPartLink::Item item : RDReportPartLink::items)
        RETURN_IF_ERROR(archive.write(m_reportPartLink ? m_reportPartLink->getText(item) : std::wstring()));
    // The repository version is not part of a copy, and a loaded copy keeps its initial value.
    return archive.write(m_repository.reservedNumber, m_repository.reservedText, m_repository.objectId);
}

Status RDReportObject::loadFromClipboard(CSArchive& archive, IDataObject* /*data*/, RDSection& section)
{
    m_containerRef = std::make_unique<RDSectionContainerRef>(&section);
    RETURN_IF_ERROR(archive.read(m_size, m_margins));
    m_size = ObjectFileRecord::checkedSize(m_size);
    m_margins = checkedMargins(m_margins);

    RDFieldManager& fields = *getFieldManager();
    RETURN_IF_ERROR(m_objectFormat->loadFromArchive(archive, fields));
    RETURN_IF_ERROR(m_adornment->loadFromArchive(archive, fields));
    // A formula may name what this report lacks. It is kept, for the user to mend.
    ignoreStatus(attachObjectFormulas());

    // A name that is taken is not given, and the object gets a new one.
    ignoreStatus(readName(archive));
    RETURN_IF_ERROR(m_xmlTag.load(archive));

    // A link is made even if all three texts turn out empty; inferHyperlinkType takes such a link
    // as none. It has its owner from the start, so that setText can give it formulas.
    m_reportPartLink = std::make_unique<RDReportPartLink>(this);
    for (const RDReportPartLink::Item item : RDReportPartLink::items) {
        std::wstring text;
        RETURN_IF_ERROR(archive.read(text));
        m_reportPartLink->setText(item, std::move(text));
    }
    return archive.read(m_repository.reservedNumber, m_repository.reservedText, m_repository.objectId);
}

Status RDReportObject::loadCopy(CSArchive& archive, IDataObject* data, RDSection& section,
                                std::unique_ptr<RDReportObject>& object)
{
    // Cleared at once, so that the caller finds null after any failure.
    object.reset();
    const RuntimeClass* storedClass = nullptr;
    RETURN_IF_ERROR(archive.readClass(storedClass));
    // Anyone can put anything on the clipboard.
    if (!storedClass || !storedClass->isDerivedFrom(classRecord))
        return reportError(ArchiveError::badClass);

    // The object is created by its stored class, and a class that yields no report object is
    // rejected like a wrong one.
    std::unique_ptr<RDReportObject> copy = objectCast<RDReportObject>(storedClass->createObject());
    if (!copy)
        return reportError(ArchiveError::badClass);
    RETURN_IF_ERROR(copy->loadFromClipboard(archive, data, section));
    // Handed over only when everything has been read. A copy that fails halfway is destroyed with
    // `copy`.
    object = std::move(copy);
    return Status::ok;
}

// Encapsulated pages

Status RDReportObject::writePageRecord(CSRecordStream& stream)
{
    // What lies above the section is cut off. The compact form stores any negative value as 0.
    const TwipsPoint position = getPosition();
    // The height shrinks by the part that is cut off: at y = -100 a height of 500 becomes 400,
    // while the position is stored as 0. For y = 50 the minimum is 0 and the height stays 500.
    const TwipsSize size{getWidth(), getHeight() + std::min(position.y, 0)};
    return stream.write(asCompactLong(position), asCompactLong(size), asCompactLong(m_margins));
}

} // namespace zentyr
