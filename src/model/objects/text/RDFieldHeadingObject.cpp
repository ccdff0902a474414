/*
 * Makes, finds and stores column headings that are tied to their field object by name alone. No
 * pointer joins the two: findHeadingOf compares the stored name with the object's present one, so
 * a rename has to reach the heading through setFieldName or the search no longer finds it. The
 * name is stored in report files as a record and in copies as a value behind the text.
 */
#include "model/objects/text/RDFieldHeadingObject.h"

#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectMessages.h"
#include "model/objects/ObjectRecords.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

std::unique_ptr<RDFieldHeadingObject>
RDFieldHeadingObject::createFieldHeading(std::wstring fieldName, RDSection& section, std::wstring_view text)
{
    auto heading = std::make_unique<RDFieldHeadingObject>(&section, std::move(fieldName));
    heading->initDefaultContent(text, NewObjectFontKind::fieldHeading);
    return heading;
}

RDFieldHeadingObject* RDFieldHeadingObject::findHeadingOf(const RDReportObject& fieldObject)
{
    // An unnamed object is turned away first, as it would otherwise match any heading whose stored
    // name is empty, such as a default-constructed one.
    const RDReportDefinition* report = fieldObject.getReportDefinition();
    if (!report || fieldObject.getName().empty())
        return nullptr;
    for (RDReportObject* object : report->collectAllObjects()) {
        auto* heading = objectCast<RDFieldHeadingObject>(object);
        if (heading && heading->m_fieldName == fieldObject.getName())
            return heading;
    }
    return nullptr;
}

bool RDFieldHeadingObject::hasObjectFormatText(std::wstring& text) const
{
    text = loadString(ObjectText::fieldHeading);
    return !text.empty();
}

Status RDFieldHeadingObject::writeHeadingRecord(CSRecordStream& stream) const
{
    return stream.writeRecord(ObjectFileRecord::headingFieldName, m_fieldName);
}

Status RDFieldHeadingObject::readHeadingRecord(CSRecordStream& stream)
{
    return stream.readRecord(ObjectFileRecord::headingFieldName, m_fieldName);
}

Status RDFieldHeadingObject::store(CSArchive& archive) const
{
    // The text goes first and the name last; loadFromClipboard relies on that order.
    RETURN_IF_ERROR(RDTextObject::store(archive));
    return archive.write(m_fieldName);
}

Status RDFieldHeadingObject::loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section)
{
    RETURN_IF_ERROR(RDTextObject::loadFromClipboard(archive, data, section));
    return archive.read(m_fieldName);
}

const ObjectKindRow& RDFieldHeadingObject::kind() const
{
    return ObjectKinds::fieldHeading;
}

} // namespace zentyr
