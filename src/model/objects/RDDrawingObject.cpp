#include "model/objects/RDDrawingObject.h"

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectMessages.h"
#include "model/objects/ObjectRecords.h"
#include "support/options/ReportViewOptions.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

bool isShownInDesigner(const RDSection& section)
{
    if (getReportViewOptions().showHiddenSectionInEditWindow)
        return true;
    const auto& area = section.getArea()->getOptions();
    return section.getSectionOptions().visible && area.visible && area.showArea;
}

} // namespace

RDDrawingObject::RDDrawingObject(const DrawingLayout& layout)
    : RDReportObject(layout.section), m_endPoint(layout.end), m_extendsToBottom(layout.extendToBottomOfSection)
{
    setEndSection(layout.endSection ? layout.endSection : layout.section);
    getContainerRef()->setPosition(layout.start);
    setWidth(layout.end.x - layout.start.x);

    RDAdornmentType& border = designAdornment();
    border.gapOn = false;
    border.lineWidth = layout.lineWidth;
    border.borderColour = layout.lineColour;
}

RDDrawingObject::~RDDrawingObject()
{
    setEndSection(nullptr);
}

void RDDrawingObject::setEndSection(RDSection* section)
{
    if (section == m_endSection)
        return;
    if (m_endSection)
        m_endSection->removeEndingDrawingObject(*this);
    m_endSection = section;
    // Should this section be deleted, the index that was read would name another.
    m_storedEndSectionIndex = noSectionIndex;
    if (m_endSection)
        m_endSection->addEndingDrawingObject(*this);
}

bool RDDrawingObject::isOpenAtPageBreak() const
{
    return designObjectFormat().splitBorder;
}

bool RDDrawingObject::hasObjectFormatText(std::wstring& text) const
{
    return describeAs(ObjectText::drawingObject, text);
}

void RDDrawingObject::setExtentFromSections(const RDSection& startSection, TwipsPoint start)
{
    std::int64_t height = m_endPoint.y - start.y;
    if (const RDReportDefinition* report = getReportDefinition()) {
        const int end = report->indexOfSection(m_endSection);
        for (int index = report->indexOfSection(&startSection); index >= 0 && index < end; ++index) {
            const RDSection& section = *report->sectionOrder()[index];
            if (isShownInDesigner(section))
                height += section.getHeight();
        }
    }
    setSize({m_endPoint.x - start.x, saturatedLength(height)});
}

// Putting the points in order

Status RDDrawingObject::validate()
{
    // The first section can end only what begins in it.
    if (!m_endSection)
        setEndSection(m_storedEndSectionIndex > 0 ? sectionAt(m_storedEndSectionIndex) : getSection());
    normalise();
    if (reachesDown())
        clampToSections();
    return Status::ok;
}

void RDDrawingObject::orderHorizontally()
{
    if (const Twips left = getPosition().x; m_endPoint.x < left)
        setLeft(std::exchange(m_endPoint.x, left));
}

void RDDrawingObject::orderVertically()
{
    if (const Twips top = getPosition().y; m_endSection == getSection() && m_endPoint.y < top)
        setTop(std::exchange(m_endPoint.y, top));
}

void RDDrawingObject::clampToSections()
{
    const RDSection* section = getSection();
    if (!section || !m_endSection)
        return;
    // Clamping would squash an object that lies wholly below its section to nothing.
    if (m_endSection == section && getPosition().y >= section->getHeight())
        return;
    setTop(std::min(getPosition().y, section->getHeight()));
    m_endPoint.y = std::min(m_endPoint.y, m_endSection->getHeight());
}

// Stored forms

std::int16_t RDDrawingObject::endSectionIndex() const
{
    const RDReportDefinition* report = getReportDefinition();
    if (!report || !m_endSection)
        return m_storedEndSectionIndex;
    return static_cast<std::int16_t>(report->indexOfSection(m_endSection));
}

RDSection* RDDrawingObject::sectionAt(std::int16_t index) const
{
    const RDReportDefinition* report = getReportDefinition();
    RDSection* section = report && index >= 0 ? report->getSectionAt(static_cast<std::size_t>(index)) : nullptr;
    return section ? section : getSection();
}

Status RDDrawingObject::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(
        ObjectFileRecord::drawing, [&] { return RDReportObject::writeRecords(stream); }, endSectionIndex(),
        asCompactLong(m_endPoint), asWord(m_extendsToBottom));
}

Status RDDrawingObject::readRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.readRecord(
        ObjectFileRecord::drawing, [&] { return RDReportObject::readRecords(stream); }, m_storedEndSectionIndex,
        asCompactLong(m_endPoint), asWord(m_extendsToBottom)));
    m_endPoint = ObjectFileRecord::checkedPoint(m_endPoint);
    return Status::ok;
}

Status RDDrawingObject::writeClassRecords(CSRecordStream& stream, const RecordType& first, std::uint16_t flag,
                                          const RecordType& last) const
{
    RETURN_IF_ERROR(stream.writeRecord(first, [&] { return RDDrawingObject::writeRecords(stream); }, flag));
    RETURN_IF_ERROR(writePartRecords(stream));
    return stream.writeRecord(last);
}

Status RDDrawingObject::readClassRecords(CSRecordStream& stream, RDSection& section, const RecordType& first,
                                         std::uint16_t& flag, const RecordType& last)
{
    RETURN_IF_ERROR(stream.readRecord(first, [&] { return RDDrawingObject::readRecords(stream); }, flag));
    RETURN_IF_ERROR(readPartRecords(stream, section));
    return stream.readRecord(last);
}

Status RDDrawingObject::loadLegacyForm(CSArchive& archive, std::uint16_t& flag)
{
    RETURN_IF_ERROR(RDReportObject::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(ObjectFileRecord::legacyVersion));
    RDSection* endSection = nullptr;
    RETURN_IF_ERROR(archive.readObject(endSection));
    setEndSection(endSection ? endSection : getSection());
    RETURN_IF_ERROR(archive.read(m_endPoint, asWord(m_extendsToBottom)));
    m_endPoint = ObjectFileRecord::checkedPoint(m_endPoint);

    RETURN_IF_ERROR(archive.readLegacyVersion(ObjectFileRecord::legacyVersion));
    RETURN_IF_ERROR(archive.read(flag));
    normalise();
    return Status::ok;
}

Status RDDrawingObject::storeCopy(CSArchive& archive, std::uint16_t flag) const
{
    RETURN_IF_ERROR(RDReportObject::store(archive));
    return archive.write(endSectionIndex(), m_endPoint, asWord(m_extendsToBottom), flag);
}

Status RDDrawingObject::loadDrawingCopy(CSArchive& archive, IDataObject* data, RDSection& section, std::uint16_t& flag)
{
    RETURN_IF_ERROR(RDReportObject::loadFromClipboard(archive, data, section));
    std::int16_t index = noSectionIndex;
    RETURN_IF_ERROR(archive.read(index, m_endPoint, asWord(m_extendsToBottom), flag));
    m_endPoint = ObjectFileRecord::checkedPoint(m_endPoint);
    setEndSection(sectionAt(index));
    return Status::ok;
}

Status RDDrawingObject::writeDrawingPageRecord(CSRecordStream& stream, bool flag)
{
    return stream.writeRecord(
        ObjectFileRecord::inPages(*kind().pageTag), [&] { return RDReportObject::writePageRecord(stream); },
        asByte(flag), getName());
}

} // namespace zentyr
