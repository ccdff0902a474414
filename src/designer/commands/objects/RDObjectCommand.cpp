#include "designer/commands/objects/RDObjectCommand.h"

#include "designer/commands/format/FormulaPlaces.h"
#include "document/RDReportDocument.h"
#include "formats/RDFormatOptionsBase.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/ObjectChanges.h"
#include "model/objects/RDReportPartLink.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

RDObjectCommand::RDObjectCommand(RDReportDocument& document, StringId nameId, const RDReportObject& object)
    : ReportCommand(document, nameId)
{
    // An object that is not placed yet gets its locator when it is.
    ignoreStatus(makeObjectLocator(object, m_locator) ? Status::ok : Status::notSupported);
    if (const RDReportPartLink* link = object.getReportPartLink())
        m_hyperlinkRecord = std::make_unique<RDReportPartLink>(*link, nullptr);
}

RDObjectCommand::~RDObjectCommand() = default;

RDReportObject* RDObjectCommand::getObject() const
{
    return findObjectByLocator(m_locator);
}

RDSection* RDObjectCommand::getSection() const
{
    return getSectionAt(m_locator.section);
}

bool RDObjectCommand::relocate(const RDReportObject& object)
{
    return makeObjectLocator(object, m_locator);
}

void RDObjectCommand::restoreHyperlinkRecord(const RDReportPartLink* record)
{
    RDReportObject* object = getObject();
    if (!object)
        return;
    if (!record) {
        // A drill-down and a link to a report object keep the record that they name their target by.
        const HyperlinkType type = object->getHyperlinkType();
        if (type != HyperlinkType::drillDown && type != HyperlinkType::reportObject)
            object->setReportPartLink(nullptr);
        return;
    }
    if (record != object->getReportPartLink())
        object->setReportPartLink(std::make_unique<RDReportPartLink>(*record, object));
}

void RDObjectCommand::restoreOwnHyperlinkRecord()
{
    // Null stands for "no new record" where a change is made; here it is what the object had.
    if (m_hyperlinkRecord)
        restoreHyperlinkRecord(m_hyperlinkRecord.get());
    else if (RDReportObject* object = getObject())
        object->setReportPartLink(nullptr);
}

void RDObjectCommand::sendOldRect(RDSection& section, const TwipsRect& rect) const
{
    RDReportObject* object = getObject();
    if (!object)
        return;
    RDObjectRectChange change(*object, section, rect, true, object->isLayoutVariable());
    getReport().updateViews(ViewHint::objectRect, &change);
}

// RDObjectSnapshotPair

RDObjectSnapshotPair::RDObjectSnapshotPair(RDReportDocument& document)
    : m_fieldManager(document.getReportDefinition()->getFieldManager())
{}

namespace {

/// Errors of the store are not reported: a damaged snapshot shows as a restore that gives nothing.
HeapSnapshot storeFormat(const RDFormatOptionsBase& format)
{
    CSMemFile file;
    {
        CSArchive archive(file, ArchiveMode::store);
        if (failed(archive.writeClass(format.getRuntimeClass())) || failed(format.storeToArchive(archive)) ||
            failed(archive.close()))
            return {};
    }
    return file.detach();
}

} // namespace

void RDObjectSnapshotPair::capture(const RDFormatOptionsBase& before, const RDFormatOptionsBase& after)
{
    m_after = storeFormat(after);
    m_before = storeFormat(before);
}

std::unique_ptr<RDFormatOptionsBase> RDObjectSnapshotPair::restoreBefore()
{
    return restoreFrom(m_before);
}

std::unique_ptr<RDFormatOptionsBase> RDObjectSnapshotPair::restoreAfter()
{
    return restoreFrom(m_after);
}

void RDObjectSnapshotPair::keepFormulaPlaces(const RDFormatOptionsBase& current, bool after)
{
    if (after && !m_beforePlaces && m_fieldManager)
        m_beforePlaces = formattingFormulaPlaces(current, *m_fieldManager);
}

void RDObjectSnapshotPair::restoreFormulaPlaces(const RDFormatOptionsBase& applied, bool after)
{
    if (!m_fieldManager)
        return;
    std::optional<std::vector<std::uint16_t>>& places = after ? m_afterPlaces : m_beforePlaces;
    if (!places) {
        // The first execute: the places that it gave stand for the after state.
        if (after)
            places = formattingFormulaPlaces(applied, *m_fieldManager);
        return;
    }
    FormulaPlaceRestore restore;
    restore.add(applied, *places, *m_fieldManager);
    restore.apply(*m_fieldManager);
}

std::unique_ptr<RDFormatOptionsBase> RDObjectSnapshotPair::restoreFrom(const HeapSnapshot& snapshot) const
{
    if (snapshot.empty() || !m_fieldManager)
        return nullptr;
    CSMemFile file(snapshot);
    CSArchive archive(file, ArchiveMode::load);
    const RuntimeClass* runtimeClass = nullptr;
    if (failed(archive.readClass(runtimeClass)) || !runtimeClass)
        return nullptr;
    std::unique_ptr<CSObject> object = runtimeClass->createObject();
    auto* format = dynamic_cast<RDFormatOptionsBase*>(object.get());
    if (!format)
        return nullptr;
    object.release();
    std::unique_ptr<RDFormatOptionsBase> result(format);
    // As the record of the command says: the object is given whatever its own load made of it.
    ignoreStatus(result->loadFromArchive(archive, *m_fieldManager));
    return result;
}

} // namespace zentyr
