/*
 * Turns a database field or a picture file into a report object and hands it to the shared
 * placement. Both paths run alike: check the input, make the object, take its natural size or a
 * fixed fallback, and place it, so bad input is refused before the section gets anything.
 */
#include "automation/objects/SectionPictures.h"

#include "automation/AutomationMessages.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/picture/RDOleObject.h"
#include "support/com/ComErrors.h"

namespace zentyr {

AutomationResult SectionPictures::addBlobField(const VARIANT& field, LONG left, LONG top, IBlobFieldObject** object)
{
    FieldArgument argument;
    if (!m_placement.resolveField(field, argument))
        return E_INVALIDARG;
    // resolveField has succeeded by now, so the field is there to be asked for its type.
    if (!argument.field->isBlobType())
        return AutomationText::invalidValueType;
    auto made = std::make_unique<RDBlobFieldObject>(&m_placement.section(), argument.field);
    const TwipsRect rect =
        TwipsRect::at({left, top}, made->getNaturalSize().value_or(SectionPlacement::unmeasuredPictureSize));
    return m_placement.placeAndAnswer(std::move(made), rect, object);
}

AutomationResult SectionPictures::addPicture(std::wstring_view path, LONG left, LONG top, IZTOleObject** object)
{
    RDReportDocument* document = m_placement.report().getReportDocument();
    if (!document)
        return E_POINTER;
    auto item = std::make_unique<RDOleItem>(*document);
    // The file is read before the object is built, so a failed read returns its own status and the
    // item is freed with its unique_ptr.
    if (const Status status = item->createFromPictureFile(std::wstring(path)); failed(status))
        return comErrorFromStatus(__uuidof(ISection), status);
    auto made = std::make_unique<RDOleObject>(&m_placement.section(), std::move(item));
    const TwipsRect rect =
        TwipsRect::at({left, top}, made->getNaturalSize().value_or(SectionPlacement::unsizedPictureSize));
    return m_placement.placeAndAnswer(std::move(made), rect, object);
}

} // namespace zentyr
