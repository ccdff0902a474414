/*
 * Records what outside a group's own sections names the group's summaries, and points it at the
 * restored group's summaries later. One walk over the report's objects fills three lists, whose
 * entries pair a locator with summary keys that have no place in them. Fields that show a summary
 * then leave through a nested clear command, while texts and highlighting are only copied. On the
 * way back the fields return first, then the texts, then the highlighting, and each key is
 * completed with the restored pair. A deletion calls keep, its undo giveBack, and a redo
 * clearAgain, after which giveBack can run again from the same records.
 */
#include "designer/commands/groups/GroupSummaryUsers.h"

#include "designer/commands/objects/RDClearObjectsCommand.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/highlighting/HighlightingItemKinds.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/text/RDFieldElement.h"
#include "support/changes/CSOwnedChangeData.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

/// The summary of the group that the field is, if it is one.
const RDSummaryFieldDefinition* summaryOfPair(const RDFieldDefinition* field, const RDGroupAreaPair& pair)
{
    // The cast gives null for a null field as well as for a field of another kind, so callers can
    // pass whatever a text element or a highlighting item holds.
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field);
    return summary && summary->getAreaPair() == &pair ? summary : nullptr;
}

} // namespace

SummaryKey placelessKey(const RDSummaryFieldDefinition& summary)
{
    SummaryKey key = summary.getKey();
    // The pair that comes back need not be the same object, so a kept pointer could dangle;
    // summaryOf fills in the pair that is there by then.
    key.areaPair = nullptr;
    return key;
}

GroupSummaryUsers::GroupSummaryUsers(RDReportDocument& document) : m_document(document) {}

GroupSummaryUsers::~GroupSummaryUsers() = default;

RDReportDefinition& GroupSummaryUsers::getReport() const
{
    return *m_document.getReportDefinition();
}

Status GroupSummaryUsers::keep(const RDGroupAreaPair& pair)
{
    // What an earlier call kept is dropped first, so that the lists and the clear describe this
    // pair alone.
    m_fieldClear.reset();
    m_fields.clear();
    m_texts.clear();
    m_highlighting.clear();
    std::vector<RDReportObject*> fields;
    for (RDReportObject* object : getReport().collectAllObjects()) {
        if (object->getSection()->getAreaPair() == &pair)
            continue;
        if (const RDSummaryFieldDefinition* summary =
                object->isField() ? summaryOfPair(object->getFieldDefinition(), pair) : nullptr) {
            RDObjectLocator locator;
            if (!getReport().makeObjectLocator(*object, locator))
                return Status::notSupported;
            m_fields.emplace_back(locator, placelessKey(*summary));
            fields.push_back(object);
            // A field that is going to be cleared is listed in m_fields alone; the two steps below
            // are for objects that stay in the report.
            continue;
        }
        RETURN_IF_ERROR(keepText(*object, pair));
        keepHighlighting(*object, pair);
    }
    // Without such fields m_fieldClear stays null, which clearAgain and giveBack both take as
    // nothing to do.
    if (fields.empty())
        return Status::ok;
    auto clear = std::make_unique<RDClearObjectsCommand>(m_document, std::move(fields));
    RETURN_IF_ERROR(clear->prepare());
    // A clear that fails has given back what it took.
    RETURN_IF_ERROR(clear->execute());
    // Stored only once the clear has run, so that giveBack cannot undo a clear that never
    // happened.
    m_fieldClear = std::move(clear);
    return Status::ok;
}

// Keeps the whole content of a text in stored form, beside the indexes of the field elements to
// point back later. If a text embeds a plain field, one of the pair's summaries and the group's
// name field, in that order, elements holds index 1 and names holds index 2. An object that is no
// text, or a text that names neither, adds nothing and succeeds.
Status GroupSummaryUsers::keepText(const RDReportObject& object, const RDGroupAreaPair& pair)
{
    const auto* text = dynamic_cast<const RDTextObject*>(&object);
    const RDParagraphList* content = text ? text->getContent() : nullptr;
    if (!content)
        return Status::ok;
    NamedSummaries elements;
    std::vector<std::size_t> names;
    const RDFieldDefinition* groupNames = pair.getGroupOptions().getGroupNameField();
    const std::vector<RDFieldElement*> fields = content->fieldElements();
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (const RDSummaryFieldDefinition* summary = summaryOfPair(fields[index]->getField(), pair))
            elements.emplace_back(index, placelessKey(*summary));
        else if (groupNames && fields[index]->getField() == groupNames)
            names.push_back(index);
    }
    RDObjectLocator locator;
    if (elements.empty() && names.empty())
        return Status::ok;
    if (!getReport().makeObjectLocator(object, locator))
        return Status::notSupported;
    KeptText& kept =
        m_texts.emplace_back(KeptText{.object = locator, .elements = std::move(elements), .names = std::move(names)});
    return kept.content.write([&](CSArchive& archive) { return content->write(archive); });
}

// Clones every item of the field, not just those that compare with the group's summaries, because
// giveBackHighlighting hands the field a whole list. With three items of which the second compares
// with such a summary, items holds three copies and compared holds index 1.
void GroupSummaryUsers::keepHighlighting(const RDReportObject& object, const RDGroupAreaPair& pair)
{
    const auto* field = dynamic_cast<const RDFieldObject*>(&object);
    if (!field)
        return;
    KeptHighlighting kept;
    for (const auto& item : field->getHighlightingItems()) {
        kept.items.push_back(item->clone());
        // A copy that held the summary would keep it in use while the group is gone.
        auto* compares = dynamic_cast<FieldValueHighlightingItem*>(kept.items.back().get());
        // The summary is read from the original item, and its key is noted before the copy lets go
        // of it, since the copy could not tell afterwards what it compared with.
        if (const RDSummaryFieldDefinition* summary = summaryOfPair(item->getComparedField(), pair);
            compares && summary) {
            kept.compared.emplace_back(kept.items.size() - 1, placelessKey(*summary));
            compares->setComparedField(nullptr);
        }
    }
    if (!kept.compared.empty() && getReport().makeObjectLocator(object, kept.object))
        m_highlighting.push_back(std::move(kept));
}

// Repeats the clear alone. Texts and highlighting are not recorded again: what keep took serves
// each later giveBack.
Status GroupSummaryUsers::clearAgain()
{
    return m_fieldClear ? m_fieldClear->redo() : Status::ok;
}

// The key comes by value, so the kept one stays without a place and can be completed again after a
// redo. Null when the field manager reports a failure, which most callers answer by leaving the
// object as it is.
RDSummaryFieldDefinition* GroupSummaryUsers::summaryOf(SummaryKey key, RDGroupAreaPair& pair) const
{
    key.areaPair = &pair;
    RDSummaryFieldDefinition* summary = nullptr;
    return succeeded(getReport().getFieldManager()->getSummaryField(key, summary)) ? summary : nullptr;
}

// The clear's undo has to come before the loop, since the locators can find the fields only when
// they are in the report again. A field that already shows the right summary is not set again.
Status GroupSummaryUsers::giveBack(RDGroupAreaPair& pair)
{
    RDReportDefinition& report = getReport();
    if (m_fieldClear) {
        RETURN_IF_ERROR(m_fieldClear->undo());
        for (const auto& [locator, key] : m_fields) {
            auto* field = dynamic_cast<RDFieldObject*>(report.findObjectByLocator(locator));
            RDSummaryFieldDefinition* summary = summaryOf(key, pair);
            if (field && summary && summary != field->getFieldDefinition())
                RETURN_IF_ERROR(field->setFieldDefinition(summary));
        }
    }
    for (KeptText& kept : m_texts)
        RETURN_IF_ERROR(giveBackText(kept, pair));
    for (KeptHighlighting& kept : m_highlighting)
        RETURN_IF_ERROR(giveBackHighlighting(kept, pair));
    return Status::ok;
}

Status GroupSummaryUsers::giveBackHighlighting(KeptHighlighting& kept, RDGroupAreaPair& pair)
{
    auto* field = dynamic_cast<RDFieldObject*>(getReport().findObjectByLocator(kept.object));
    if (!field)
        return Status::notSupported;
    // Completes the kept copies with the group's summaries, or empties them again. The static cast
    // holds because compared lists only items that keepHighlighting had already cast to this type.
    const auto compareWith = [&](bool groups) {
        for (const auto& [index, key] : kept.compared)
            static_cast<FieldValueHighlightingItem&>(*kept.items[index])
                .setComparedField(groups ? summaryOf(key, pair) : nullptr);
    };
    compareWith(true);
    const Status status = field->setHighlightingItems(kept.items);
    // Done whether or not the field took the list, hence the status held in a variable: copies
    // that went on naming the summaries would keep them in use through the next deletion.
    compareWith(false);
    return status;
}

// Builds a fresh paragraph list from the stored content and corrects its fields before the text
// sees it. A failure while reading or correcting therefore leaves the text with the content it
// has.
Status GroupSummaryUsers::giveBackText(KeptText& kept, RDGroupAreaPair& pair)
{
    auto* text = dynamic_cast<RDTextObject*>(getReport().findObjectByLocator(kept.object));
    RDSection* section = text ? text->getSection() : nullptr;
    if (!section)
        return Status::notSupported;
    auto content = makeRef<RDParagraphList>();
    RETURN_IF_ERROR(kept.content.read([&](CSArchive& archive) { return content->read(archive, *section); }));
    const std::vector<RDFieldElement*> fields = content->fieldElements();
    // The indexes were counted over the same content when it was stored, so they fit the list read
    // back; the bounds check covers a list that comes back shorter.
    for (const auto& [index, key] : kept.elements) {
        RDSummaryFieldDefinition* summary = summaryOf(key, pair);
        if (index < fields.size() && summary && summary != fields[index]->getField())
            RETURN_IF_ERROR(fields[index]->setField(summary));
    }
    RDFieldDefinition* groupNames = pair.getGroupOptions().getGroupNameField();
    for (const std::size_t index : kept.names) {
        if (index < fields.size() && groupNames && groupNames != fields[index]->getField())
            RETURN_IF_ERROR(fields[index]->setField(groupNames));
    }
    text->setContent(content.get());
    // The paragraphs are brought up to date before the views are told, so that the views draw the
    // new content.
    RETURN_IF_ERROR(text->updateParagraphs(true));
    CSOwnedChangeData change(*text);
    getReport().updateViews(ViewHint::objectContent, &change);
    return Status::ok;
}

} // namespace zentyr
