/*
 * Creates, resizes, saves and loads the texts that a grid owns. A new label is filled either from
 * the grid's format or with the defaults, and the caller receives it once it has a font. Saving
 * and loading reuse the body and paragraph steps of RDTextObject but frame them with start and end
 * records of their own, so writeRecords and readInCrossTab must keep the same order.
 */
#include "model/objects/text/RDTextObjectInCrossTab.h"

#include "formats/object/RDAdornmentType.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectRecords.h"
#include "pages/fonts/FontManager.h"
#include "pages/text/RDParagraph.h"
#include "support/NotBuiltYet.h"

namespace zentyr {

Status RDTextObjectInCrossTab::createTextObjectInCrossTab(std::unique_ptr<RDTextObjectInCrossTab>& object,
                                                          RDSection& section, std::wstring_view text,
                                                          RDReportObject& owner, const CellTextFormat* format)
{
    object.reset();
    auto label = std::make_unique<RDTextObjectInCrossTab>(&section, owner);
    if (format)
        label->initCellContent(text, *format);
    else
        label->initDefaultContent(text, NewObjectFontKind::text);
    // A null font means that neither way of filling the label could supply one. The label is then
    // destroyed on return, and the caller's pointer stays empty from the reset above.
    if (!label->getFont())
        return Status::memoryFull;
    object = std::move(label);
    return Status::ok;
}

void RDTextObjectInCrossTab::initCellContent(std::wstring_view text, const CellTextFormat& format)
{
    FontManager* fonts = getFontManager();
    initContent(text, fonts ? fonts->getFontForCharFormat(format.charFormat) : nullptr, format.colour);
    // byValueType keeps whatever alignment initContent left. Any other value goes to the first
    // paragraph, so this has to come after initContent.
    if (format.alignment != HorizontalAlignment::byValueType)
        getContent()->getParagraph(0)->style().alignment = format.alignment;
    if (format.border)
        designAdornment().assignOptions(*format.border);
}

void RDTextObjectInCrossTab::setSize(TwipsSize size)
{
    GridMember::setSize(size);
    refreshTextLayout();
}

Status RDTextObjectInCrossTab::createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted,
                                                     DSRecordWindow& /*window*/)
{
    return createPlainFormattedObject(formatted);
}

Status RDTextObjectInCrossTab::createPlainFormattedObject(std::unique_ptr<PFFormattedReportObject>& /*formatted*/)
{
    return notBuiltYet("PFFormattedTextObjectInCrossTab");
}

Status RDTextObjectInCrossTab::writeRecords(CSRecordStream& stream) const
{
    // The ordinary text record is nested inside this one, while the paragraphs follow outside it.
    // Unlike RDTextObject::writeRecords, no heading record is written.
    RETURN_IF_ERROR(stream.writeRecord(ObjectFileRecord::textInCrossTab, [&] { return writeBody(stream); }));
    RETURN_IF_ERROR(writePartRecords(stream));
    return stream.writeRecord(ObjectFileRecord::textInCrossTabEnd);
}

Status RDTextObjectInCrossTab::readInCrossTab(CSRecordStream& stream, RDSection& section)
{
    Body body;
    // The body carries the paragraph count from this record to readContentRecords, which needs it
    // to know where the paragraphs stop.
    RETURN_IF_ERROR(stream.readRecord(ObjectFileRecord::textInCrossTab, [&] { return readBody(stream, body); }));
    RETURN_IF_ERROR(readContentRecords(stream, section, body));
    return stream.readRecord(ObjectFileRecord::textInCrossTabEnd);
}

Status RDTextObjectInCrossTab::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDTextObject::serialize(archive));
    return loadOwner(archive);
}

const ObjectKindRow& RDTextObjectInCrossTab::kind() const
{
    return ObjectKinds::textInCrossTab;
}

} // namespace zentyr
