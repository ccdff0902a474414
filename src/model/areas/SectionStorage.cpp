// The stored forms of a section.
#include "framework/DataObject.h"
#include "model/RDReportDefinition.h"
#include "model/areas/LayoutStorage.h"
#include "model/areas/RDArea.h"
#include "model/areas/SectionKinds.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/ObjectClipboard.h"
#include "support/collections/ArchivedLists.h"

namespace zentyr {
namespace {

constexpr RecordType baseRecord = layoutRecord(140, LengthWidth::dword);
constexpr RecordType pageRecord = formatExportRecord(91, LengthWidth::dword);

} // namespace

// Report files

Status RDSection::writeRecords(CSRecordStream& stream) const
{
    const SectionKind* kind = findSectionKind(m_key);
    if (!kind)
        return Status::notSupported;

    RETURN_IF_ERROR(stream.beginRecord(layoutRecord(kind->recordTag, LengthWidth::dword)));
    RETURN_IF_ERROR(stream.writeRecord(
        baseRecord, m_height, asWord(m_ruler != nullptr),
        [&] { return stream.writeCount<std::uint16_t>(m_objects.size()); }, [&] { return writeNameItems(stream); },
        [&] { return m_xmlTag.writeRecords(stream); }, m_xmlOption));
    RETURN_IF_ERROR(stream.endRecord());

    RETURN_IF_ERROR(m_key.writeRecords(stream));
    RETURN_IF_ERROR(m_options.writeRecords(stream));
    for (const auto& object : m_objects)
        RETURN_IF_ERROR(object->writeRecords(stream));
    if (m_ruler)
        RETURN_IF_ERROR(m_ruler->writeRecords(stream));
    return stream.writeRecord(closingRecordOf(kind->recordTag));
}

Status RDSection::readSection(CSRecordStream& stream, RDArea& area, std::unique_ptr<RDSection>& section)
{
    section.reset();
    RecordHeader header;
    RETURN_IF_ERROR(stream.readRecordHeader(header));
    const SectionKind* kind = findSectionKind(header.tag);
    if (!kind)
        return Status::notSupported;
    if (kind != findSectionKind(area.getKey()))
        return reportInvalidLayout();

    auto loaded = objectCast<RDSection>(kind->runtimeClass->createObject());
    loaded->setArea(area);
    RETURN_IF_ERROR(loaded->readKindRecord(stream, header.tag));
    section = std::move(loaded);
    return Status::ok;
}

Status RDSection::readKindRecord(CSRecordStream& stream, std::uint16_t tag)
{
    bool hasGuidelines = false;
    std::uint16_t objectCount = 0;
    RETURN_IF_ERROR(stream.readRecord(
        baseRecord, m_height, asWord(hasGuidelines), objectCount, [&] { return readNameItems(stream); },
        ifMore([&] { return m_xmlTag.readRecords(stream); }, m_xmlOption)));
    RETURN_IF_ERROR(stream.closeRecord());

    RDFieldManager* fields = nullptr;
    RETURN_IF_ERROR(fieldManagerOf(stream.getDocument(), fields));
    RETURN_IF_ERROR(loadKey([&] { return m_key.readRecords(stream); }));
    RETURN_IF_ERROR(m_options.readRecords(stream, *fields));
    RETURN_IF_ERROR(readObjects(stream, objectCount));
    if (hasGuidelines)
        RETURN_IF_ERROR(RDVerticalRulerDefinition::read(stream, *this, m_ruler));
    return stream.readRecord(closingRecordOf(tag));
}

/// A stored key must not turn the section into another kind than its class.
Status RDSection::loadKey(const std::function<Status()>& read)
{
    const SectionKind* kind = findSectionKind(m_key);
    RETURN_IF_ERROR(read());
    return kind && kind == findSectionKind(m_key) ? Status::ok : reportInvalidLayout();
}

Status RDSection::readObjects(CSRecordStream& stream, std::size_t count)
{
    while (m_objects.size() < count) {
        std::unique_ptr<RDReportObject> object;
        RETURN_IF_ERROR(RDReportObject::readReportObject(stream, *this, object));
        enterByPosition(*m_objects.emplace_back(std::move(object)));
    }
    return Status::ok;
}

Status RDSection::serialize(CSArchive& archive)
{
    if (archive.isStoring())
        return Status::notSupported;
    RETURN_IF_ERROR(RDNamedObjectWithProxy::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    RETURN_IF_ERROR(archive.readObject(m_area));
    RETURN_IF_ERROR(loadKey([&] { return m_key.load(archive); }));
    RETURN_IF_ERROR(archive.read(m_height));
    RETURN_IF_ERROR(archive.readObject(m_ruler));
    RETURN_IF_ERROR(m_options.serialize(archive));

    const Status status = serializeObjects(archive, m_objects);
    std::erase(m_objects, nullptr);
    RETURN_IF_ERROR(status);
    for (const auto& object : m_objects)
        enterByPosition(*object);
    return archive.readLegacyVersion(layoutArchiveVersion);
}

Status RDSection::writePageRecord(CSRecordStream& stream) const
{
    return stream.writeRecord(pageRecord, getName());
}

// Snapshots

Status RDSection::writeToArchive(CSArchive& archive, RDSavedObjectArray& objects) const
{
    RETURN_IF_ERROR(archive.writeClass(getRuntimeClass()));
    RETURN_IF_ERROR(m_key.store(archive));
    RETURN_IF_ERROR(archive.write(m_height));
    RETURN_IF_ERROR(m_options.storeToArchive(archive));

    objects.clear();
    for (const auto& object : m_objects) {
        const auto data = makeComObject<DataObject>();
        RETURN_IF_ERROR(copyToClipboard(*object, *data));
        objects.push_back({.bounds = object->getRect(),
                           .data = ComPtr<IDataObject>(data.get()),
                           .locator = {},
                           .itemNumber = itemNumberOfCopy(*object)});
    }

    RETURN_IF_ERROR(archive.write(asWord(m_ruler != nullptr)));
    if (m_ruler)
        RETURN_IF_ERROR(m_ruler->store(archive));
    RETURN_IF_ERROR(writeName(archive));
    RETURN_IF_ERROR(m_xmlTag.store(archive));
    return archive.write(m_xmlOption);
}

Status RDSection::readFromArchive(CSArchive& archive, const RDSavedObjectArray& objects)
{
    RETURN_IF_ERROR(loadKey([&] { return m_key.load(archive); }));
    RETURN_IF_ERROR(archive.read(m_height));
    RETURN_IF_ERROR(m_options.loadFromArchive(archive, *getReportDefinition()->getFieldManager()));
    RETURN_IF_ERROR(restoreObjects(objects));

    bool hasGuidelines = false;
    RETURN_IF_ERROR(archive.read(asWord(hasGuidelines)));
    if (hasGuidelines)
        RETURN_IF_ERROR(ensureRuler().load(archive));
    RETURN_IF_ERROR(readName(archive));
    RETURN_IF_ERROR(m_xmlTag.load(archive));
    return archive.read(m_xmlOption);
}

Status RDSection::restoreObjects(const RDSavedObjectArray& objects)
{
    for (const RDSavedObject& saved : objects) {
        if (!saved.data)
            return Status::notSupported;
        std::unique_ptr<RDReportObject> object;
        RETURN_IF_ERROR(recreateFromClipboardData(*saved.data, *this, saved.itemNumber, object));
        object->setPosition(saved.bounds.topLeft());
        object->setWidth(saved.bounds.width());
        object->setHeight(saved.bounds.height());
        addObject(std::move(object));
    }
    return Status::ok;
}

Status RDSection::storeGuidelines(CSArchive& archive) const
{
    RETURN_IF_ERROR(archive.write(asWord(m_ruler != nullptr)));
    return m_ruler ? m_ruler->store(archive) : Status::ok;
}

Status RDSection::loadGuidelines(CSArchive& archive)
{
    m_ruler.reset();
    bool hasGuidelines = false;
    RETURN_IF_ERROR(archive.read(asWord(hasGuidelines)));
    const Status status = hasGuidelines ? ensureRuler().load(archive) : Status::ok;
    announceGuidelines();
    return status;
}

Status RDSection::writeCopy(CSFileBase& file, RDSavedObjectArray& objects) const
{
    return writeThroughArchive(file, [&](CSArchive& archive) { return writeToArchive(archive, objects); });
}

Status RDSection::readCopy(CSFileBase& file, RDArea& area, const RDSavedObjectArray& objects,
                           std::unique_ptr<RDSection>& section)
{
    section.reset();
    CSArchive archive(file, ArchiveMode::load);
    std::unique_ptr<RDSection> loaded;
    RETURN_IF_ERROR(createArchivedClass(archive, loaded));
    if (findSectionKind(loaded->m_key) != findSectionKind(area.getKey()))
        return reportInvalidLayout();
    loaded->setArea(area);
    RETURN_IF_ERROR(loaded->readFromArchive(archive, objects));
    section = std::move(loaded);
    return Status::ok;
}

} // namespace zentyr
