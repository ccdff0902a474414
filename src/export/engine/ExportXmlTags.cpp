/*
 * Builds and frees the heap records that carry a tag's name and attributes to the XML export.
 * buildXmlTagIfWanted decides whether a tag gets a record and leaves the filling to
 * buildXmlTagRecord. A failure while the record is being filled goes through freeXmlTagRecord, so
 * that function must cope with a record filled only in part.
 */
#include "export/engine/ExportXmlTags.h"

#include "export/engine/ExportContext.h"
#include "export/engine/ExportModel.h"
#include "export/engine/ExportRecordHeap.h"
#include "model/objects/RDXmlTag.h"

namespace zentyr {

using exportHeap::copyText;
using exportHeap::freeText;

void freeXmlTagRecord(XmlTagRecord* record)
{
    if (!record)
        return;
    freeText(record->name);
    // The builder sets the count before the array and its entries exist, so the array and each
    // slot are tested for null.
    for (std::uint32_t index = 0; record->attributes && index < record->attributeCount; ++index) {
        XmlAttributeRecord* attribute = record->attributes[index];
        if (!attribute)
            continue;
        freeObjectRecord(attribute->object);
        for (std::size_t text = 0; text < sizeof attribute->texts / sizeof(const wchar_t*); ++text)
            freeText(exportHeap::loadField<const wchar_t*>(&attribute->texts[text]));
        exportHeap::destroy(attribute);
    }
    exportHeap::destroyArray(record->attributes);
    exportHeap::destroy(record);
}

ExportBuildResult buildXmlTagRecord(XmlTagRecord*& record, const RDXmlTag& tag, std::int32_t value)
{
    record = exportHeap::make<XmlTagRecord>();
    if (!record)
        return ExportBuildResult::memoryFull;
    // Clears the caller's pointer after freeing, so that a failed build leaves nothing to free
    // twice.
    const auto fail = [&] {
        freeXmlTagRecord(record);
        record = nullptr;
        return ExportBuildResult::memoryFull;
    };
    record->value = value;
    record->name = copyText(tag.getName());
    if (!record->name)
        return fail();
    const auto attributes = tag.attributes();
    record->attributeCount = static_cast<std::uint32_t>(attributes.size());
    record->attributes = exportHeap::makeArray<XmlAttributeRecord*>(attributes.size());
    // A tag without attributes may have a null array; only a missing array for a non-empty list is
    // a failure.
    if (!attributes.empty() && !record->attributes)
        return fail();
    for (std::size_t index = 0; index < attributes.size(); ++index) {
        auto* attribute = exportHeap::make<XmlAttributeRecord>();
        if (!attribute)
            return fail();
        // Stored before its texts are copied, so that fail() reaches and frees it too.
        record->attributes[index] = attribute;
        const RDXmlAttribute& source = attributes[index];
        bool copied = true;
        for (const auto& [slot, text] :
             {std::pair{0, &source.name}, std::pair{1, &source.value}, std::pair{2, &source.reservedText}}) {
            const wchar_t* copy = copyText(*text);
            exportHeap::storeField(&attribute->texts[slot], copy);
            // One failed copy does not end the loop: all three slots are stored first, then the
            // result is judged.
            copied = copied && copy;
        }
        if (!copied)
            return fail();
        attribute->fromObject = source.valueIsLiteral ? 0 : 1;
        const auto kind = source.reservedNumber;
        // Kinds 0 to 5 pass unchanged; 6 or -1 becomes 0.
        attribute->kind = kind >= 0 && kind <= 5 ? static_cast<std::uint16_t>(kind) : 0;
    }
    return ExportBuildResult::ok;
}

ExportBuildResult buildXmlTagIfWanted(XmlTagRecord*& made, const RDXmlTag& tag, const ExportContext& context)
{
    // Null together with ok means that no tag was wanted, so callers must judge failure by the
    // result and not by the pointer.
    made = nullptr;
    return context.xml && !tag.getName().empty() ? buildXmlTagRecord(made, tag, 0) : ExportBuildResult::ok;
}

} // namespace zentyr
