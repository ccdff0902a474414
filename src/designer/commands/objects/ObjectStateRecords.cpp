/*
 * Copies the formatting and contents of a text or field object into an archive and sets them on an
 * object from there. Each reader takes its values in exactly the order in which its writer put
 * them, so a change to one of a pair needs the same change to the other. Text and field records
 * both start with the common part and go on with values of their own. Formats travel behind a
 * class reference, from which the reader makes the object that it then loads. A record is applied
 * part by part: a failure late in it leaves the earlier parts set.
 */
#include "designer/commands/objects/ObjectStateRecords.h"

#include "formats/RDFormatOptionsBase.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/highlighting/HighlightingItem.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/objects/text/RDTextObject.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

Status writeClassObject(CSArchive& archive, const RDFormatOptionsBase& format)
{
    // A class that cannot be written shows when it is read, as one that cannot be made.
    ignoreStatus(archive.writeClass(format.getRuntimeClass()));
    return format.storeToArchive(archive);
}

Status readClassObject(CSArchive& archive, RDFieldManager& context, std::unique_ptr<RDFormatOptionsBase>& format)
{
    const RuntimeClass* runtimeClass = nullptr;
    RETURN_IF_ERROR(archive.readClass(runtimeClass));
    std::unique_ptr<CSObject> object = runtimeClass ? runtimeClass->createObject() : nullptr;
    auto* made = dynamic_cast<RDFormatOptionsBase*>(object.get());
    // One test covers three cases: no class was read, the class made no object, or the object is
    // no format, since dynamic_cast turns a null pointer into null. In each of them `format` keeps
    // what it held and `object` frees whatever was made.
    if (!made)
        return Status::notSupported;
    // Ownership moves from the base pointer to `format`; without the release both would delete the
    // same object.
    object.release();
    format.reset(made);
    // The format is handed over before it is loaded, so after a failed load it may be only partly
    // read: a caller has to look at the status first.
    return format->loadFromArchive(archive, context);
}

Status writeCommonObjectState(CSArchive& archive, const RDReportObject& object)
{
    RETURN_IF_ERROR(writeClassObject(archive, object.getObjectFormat()));
    RETURN_IF_ERROR(writeClassObject(archive, object.getAdornment()));
    const TwipsSize size = object.getSize();
    RETURN_IF_ERROR(archive.writeLong(size.width));
    return archive.writeLong(size.height);
}

Status readCommonObjectState(CSArchive& archive, RDFieldManager& context, RDReportObject& object)
{
    // Both formats and the size are read and checked before the first setter runs, so a short
    // record or a wrong class leaves the object untouched. A failure of setAdornment comes later
    // and leaves the new object format beside the old border.
    std::unique_ptr<RDFormatOptionsBase> format;
    std::unique_ptr<RDFormatOptionsBase> adornment;
    RETURN_IF_ERROR(readClassObject(archive, context, format));
    RETURN_IF_ERROR(readClassObject(archive, context, adornment));
    std::int32_t width = 0;
    std::int32_t height = 0;
    RETURN_IF_ERROR(archive.readLong(width));
    RETURN_IF_ERROR(archive.readLong(height));
    const auto* objectFormat = dynamic_cast<const RDReportObjectFormat*>(format.get());
    const auto* border = dynamic_cast<const RDAdornmentType*>(adornment.get());
    if (!objectFormat || !border)
        return Status::notSupported;
    RETURN_IF_ERROR(object.setObjectFormat(*objectFormat));
    RETURN_IF_ERROR(object.setAdornment(*border));
    // The object takes back its own size. Through the virtual setter an object of a grid would be resized by the grid,
    // which gives every cell of the object's row and column that size: reading a row whose cells differ would then
    // leave all of them at the size of the last one read.
    object.setWidth(width);
    object.setHeight(height);
    return Status::ok;
}

Status writeTextContents(CSArchive& archive, const RDTextObject& object)
{
    // Without content the record stops after its common part, so an archive whose write failed
    // must not be read back.
    const RDParagraphList* content = object.getContent();
    return content ? content->write(archive) : Status::notSupported;
}

Status readTextContents(CSArchive& archive, RDTextObject& object)
{
    // The paragraphs are read against the section that holds the object, so the object must
    // already stand in one.
    RDSection* section = object.getSection();
    if (!section)
        return Status::notSupported;
    // The paragraphs go into a new list, which the object gets only when it is complete: a failed
    // read leaves the old text in place.
    RefPtr<RDParagraphList> content = makeRef<RDParagraphList>();
    RETURN_IF_ERROR(content->read(archive, *section));
    object.setContent(content.get());
    return Status::ok;
}

Status writeTextObjectState(CSArchive& archive, const RDTextObject& object)
{
    RETURN_IF_ERROR(writeCommonObjectState(archive, object));
    RETURN_IF_ERROR(writeTextContents(archive, object));
    RETURN_IF_ERROR(archive.writeWord(object.getMaxNumberOfLines()));
    RETURN_IF_ERROR(archive.writeWord(object.getSuppressIfDuplicated() ? 1 : 0));
    return archive.writeWord(object.getOptions().suppressEmbeddedFieldBlankLines ? 1 : 0);
}

Status readTextObjectState(CSArchive& archive, RDFieldManager& context, RDTextObject& object)
{
    RETURN_IF_ERROR(readCommonObjectState(archive, context, object));
    RETURN_IF_ERROR(readTextContents(archive, object));
    std::uint16_t maxLines = 0;
    std::uint16_t suppress = 0;
    std::uint16_t blankLines = 0;
    RETURN_IF_ERROR(archive.readWord(maxLines));
    RETURN_IF_ERROR(archive.readWord(suppress));
    RETURN_IF_ERROR(archive.readWord(blankLines));
    object.setSuppressIfDuplicated(suppress != 0);
    object.setMaxNumberOfLines(maxLines);
    // Starting from the object's own options keeps the others as they are. The mask bit is added
    // whether the value is true or false, so that a recorded false is marked too.
    RDTextObjectOptions options = object.getOptions();
    options.mask |= RDTextObjectOptions::suppressBlankLinesBit;
    options.suppressEmbeddedFieldBlankLines = blankLines != 0;
    object.setOptions(options);
    return object.updateParagraphs(true);
}

Status writeFieldObjectState(CSArchive& archive, const RDFieldObject& object)
{
    RETURN_IF_ERROR(writeCommonObjectState(archive, object));
    const RDFontColour* fontColour = object.getFontColour();
    const RDFieldFormat* fieldFormat = object.getFieldFormatOptions();
    // Both are tested before either is written, though the common part is already in the archive
    // by then.
    if (!fontColour || !fieldFormat)
        return Status::notSupported;
    RETURN_IF_ERROR(writeClassObject(archive, *fontColour));
    RETURN_IF_ERROR(writeClassObject(archive, *fieldFormat));
    const HighlightingItems& items = object.getHighlightingItems();
    // The count goes first because the reader loops by it. The items follow without a class
    // reference, unlike the formats: readItemFromArchive makes them.
    RETURN_IF_ERROR(archive.writeWord(static_cast<std::uint16_t>(items.size())));
    for (const auto& item : items)
        RETURN_IF_ERROR(item->storeToArchive(archive));
    return Status::ok;
}

Status readFieldObjectState(CSArchive& archive, RDFieldManager& context, RDFieldObject& object)
{
    RETURN_IF_ERROR(readCommonObjectState(archive, context, object));
    std::unique_ptr<RDFormatOptionsBase> fontColour;
    std::unique_ptr<RDFormatOptionsBase> fieldFormat;
    RETURN_IF_ERROR(readClassObject(archive, context, fontColour));
    RETURN_IF_ERROR(readClassObject(archive, context, fieldFormat));
    const auto* font = dynamic_cast<const RDFontColour*>(fontColour.get());
    const auto* format = dynamic_cast<const RDFieldFormat*>(fieldFormat.get());
    if (!font || !format)
        return Status::notSupported;
    RETURN_IF_ERROR(object.setFontColour(*font));
    RETURN_IF_ERROR(object.setFieldFormat(*format));

    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.readWord(count));
    if (count == 0)
        return Status::ok;
    // The items gather in a local list that is handed over after the last one is read. With a
    // count of 3 and a failure at index 1, the item already read goes with the list.
    HighlightingItems items;
    for (std::uint16_t index = 0; index < count; ++index) {
        std::unique_ptr<HighlightingItem> item;
        RETURN_IF_ERROR(HighlightingItem::readItemFromArchive(archive, object, item));
        items.push_back(std::move(item));
    }
    return object.setHighlightingItems(items);
}

} // namespace zentyr
