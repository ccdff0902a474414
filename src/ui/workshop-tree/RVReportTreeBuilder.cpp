/*
 * Walks a report from fill through addArea and addSection to addObject, and inserts a tree node at
 * each level. Each step asks the filter first, then inserts the node, then calls the hook that
 * records the node's info, and only then goes down to the children. The infos live in m_items
 * while the tree items carry bare pointers to them, so an info must outlive its node. The first
 * error ends the walk, and nodes inserted by then stay in the tree. The image base, the filter and
 * the two switches have to be set before fill to take effect.
 */
#include "ui/workshop-tree/RVReportTreeBuilder.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "model/objects/text/RDTextObject.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// The picture of each kind of object, the first that matches.
const std::pair<const ObjectKindRow*, ReportTreeImage> objectImages[] = {
    {&ObjectKinds::text, ReportTreeImage::text},
    {&ObjectKinds::fieldHeading, ReportTreeImage::text},
    {&ObjectKinds::textInCrossTab, ReportTreeImage::text},
    {&ObjectKinds::field, ReportTreeImage::field},
    {&ObjectKinds::fieldInCrossTab, ReportTreeImage::field},
    {&ObjectKinds::subreport, ReportTreeImage::subreport},
    {&ObjectKinds::blobField, ReportTreeImage::databasePicture},
    {&ObjectKinds::crossTab, ReportTreeImage::crossTab},
    {&ObjectKinds::olapGrid, ReportTreeImage::olapGrid},
    {&ObjectKinds::ole, ReportTreeImage::ole},
    {&ObjectKinds::chart, ReportTreeImage::chart},
    {&ObjectKinds::map, ReportTreeImage::map},
    {&ObjectKinds::line, ReportTreeImage::line},
    {&ObjectKinds::box, ReportTreeImage::box},
};

/// The colour of an object's node that carries a hyperlink, and of one that holds a report part's link alone.
constexpr COLORREF hyperlinkColour = RGB(0, 0, 255);
constexpr COLORREF reportPartLinkColour = RGB(0, 128, 0);

/// A part of an object's node that runs too long keeps its start.
std::wstring shortened(std::wstring text)
{
    // A text of 40 characters stays whole; one of 41 becomes its first 37 and three dots, 40
    // again.
    if (text.size() > RVReportTreeBuilder::longestObjectText)
        text = text.substr(0, RVReportTreeBuilder::keptObjectText) + L"...";
    return text;
}

/// What suppression and hiding add to a picture: suppressed in any of the options wins over hidden in any.
int optionsOffset(std::initializer_list<const RDSectionOptions*> options)
{
    // Null entries are skipped, so a section without an area can pass null. Suppression is looked
    // for in all the options before hiding in any: a hidden section in a suppressed area gives 16,
    // not 30.
    if (std::ranges::any_of(options, [](const RDSectionOptions* each) { return each && !each->visible; }))
        return RVReportTreeBuilder::suppressedImageOffset;
    if (std::ranges::any_of(options, [](const RDSectionOptions* each) { return each && !each->showArea; }))
        return RVReportTreeBuilder::hiddenImageOffset;
    return 0;
}

} // namespace

// Compares the name alone, so "Sales" and "SALES" are equal even when they stand for different
// objects.
bool RVReportTreeItemInfo::isEqual(const RVReportTreeItemInfo& other) const
{
    return compareStringsNoCase(name, other.name) == 0;
}

// Uses the same comparison as isEqual, so of two names that count as equal neither sorts before
// the other.
bool RVReportTreeItemInfo::isLessThan(const RVReportTreeItemInfo& other) const
{
    return compareStringsNoCase(name, other.name) < 0;
}

// With a base of 100 the section picture, entry 3, becomes 103. Nodes already in the tree keep the
// picture they were given.
void RVReportTreeBuilder::setImageBase(int base)
{
    for (std::size_t entry = 0; entry < m_images.size(); ++entry)
        m_images[entry] = base + static_cast<int>(entry);
}

// Reads back the pointer that addItemInfo stored as the item's data. The cast is unchecked, so the
// tree's items must carry such an info or zero, and the result is valid only as long as the
// builder keeps that info.
RVReportTreeItemInfo* RVReportTreeBuilder::infoOf(const CSTreeCtrl& tree, HTREEITEM item)
{
    return item ? reinterpret_cast<RVReportTreeItemInfo*>(tree.getItemData(item)) : nullptr;
}

bool RVReportTreeBuilder::addItemInfo(HTREEITEM item, const std::wstring& name, int image, CSObject* object,
                                      ReportTreeItemKind kind)
{
    // Each info is allocated on its own, so its address, which the tree item keeps, stays the same
    // when the vector grows.
    auto& info =
        *m_items.emplace_back(std::make_unique<RVReportTreeItemInfo>(RVReportTreeItemInfo{name, object, item, kind}));
    m_tree.setItemData(item, reinterpret_cast<LPARAM>(&info));
    // Runs after addObject has set its repository state picture, so with m_showStates on, this
    // picture replaces that one.
    if (m_showStates)
        m_tree.setStateImage(item, image);
    return true;
}

// The three hooks only record the info here. An override calls the base version first and adds its
// own nodes afterwards.
bool RVReportTreeBuilder::onArea(HTREEITEM item, const std::wstring& name, int image, RDArea& area)
{
    return addItemInfo(item, name, image, &area, ReportTreeItemKind::area);
}

bool RVReportTreeBuilder::onSection(HTREEITEM item, const std::wstring& name, int image, RDSection& section)
{
    return addItemInfo(item, name, image, &section, ReportTreeItemKind::section);
}

bool RVReportTreeBuilder::onObject(HTREEITEM item, const std::wstring& name, int image, RDReportObject& object)
{
    return addItemInfo(item, name, image, &object, ReportTreeItemKind::reportObject);
}

Status RVReportTreeBuilder::fill(HTREEITEM parentItem)
{
    // Checked before anything is inserted, so a document without a report definition leaves the
    // tree untouched.
    RDReportDefinition* report = m_document.getReportDefinition();
    if (!report)
        return Status::notSupported;
    if (parentItem) {
        // The given item keeps its own text and data; no info is made for it.
        m_rootItem = parentItem;
    } else {
        // A subreport is known by its name; the main report by its document's title.
        const std::wstring title = m_document.getParentDocument() ? m_document.getReportName() : m_document.getTitle();
        m_rootItem = m_tree.insertItem(title, nullptr, nullptr, image(ReportTreeImage::report), false, 0);
        if (!m_rootItem ||
            !addItemInfo(m_rootItem, title, image(ReportTreeImage::report), &m_document, ReportTreeItemKind::report))
            return Status::memoryFull;
    }
    // The areas in print order, as their sections print.
    std::vector<RDArea*> order;
    // Sections of one area that follow each other count once: two header sections and a detail
    // section give the header area, then the detail area. Only the last entry is compared, so the
    // order has to keep an area's sections together. Sections without an area are skipped.
    for (const RDSection* section : report->sectionOrder()) {
        if (section->getArea() && (order.empty() || order.back() != section->getArea()))
            order.push_back(section->getArea());
    }
    for (RDArea* area : order)
        RETURN_IF_ERROR(addArea(*area));
    return Status::ok;
}

Status RVReportTreeBuilder::addArea(RDArea& area)
{
    // A refused area takes its sections with it, but the answer is ok, so the walk goes on with
    // the next area.
    if (m_filter && !m_filter->acceptArea(area))
        return Status::ok;
    HTREEITEM parent = m_rootItem;
    // The count is taken before the filter sees the sections, so an area of two sections has a
    // node even if one is refused. Otherwise the section hangs directly from the root and onArea
    // is not called.
    if (area.getSectionCount() > 1) {
        // With a base of 0 the area picture is 2, or 18 when suppressed and 32 when hidden.
        const int picture = image(ReportTreeImage::area) + optionsOffset({&area.getOptions()});
        const std::wstring name = area.getDisplayName();
        parent = m_tree.insertItem(name, m_rootItem, nullptr, picture, true, 0);
        if (!parent || !onArea(parent, name, picture, area))
            return Status::memoryFull;
    }
    for (const auto& section : area.sections())
        RETURN_IF_ERROR(addSection(*section, parent));
    return Status::ok;
}

Status RVReportTreeBuilder::addSection(RDSection& section, HTREEITEM parent)
{
    if (m_filter && !m_filter->acceptSection(section))
        return Status::ok;
    // The area's options count too, because an area of one section has no node to show them: a
    // visible section in a suppressed area gets 3 + 16 = 19.
    const int picture =
        image(ReportTreeImage::section) +
        optionsOffset({&section.getSectionOptions(), section.getArea() ? &section.getArea()->getOptions() : nullptr});
    const std::wstring name = section.getDisplayName();
    const HTREEITEM item = m_tree.insertItem(name, parent, nullptr, picture, !section.objects().empty(), 0);
    if (!item || !onSection(item, name, picture, section))
        return Status::memoryFull;
    // Both orders are read with the same count of objects, and an index that yields no object is
    // passed over.
    for (std::size_t index = 0; index < section.getObjectCount(); ++index) {
        RDReportObject* object = m_sortedObjects ? section.objectByPositionOrder(index) : section.getObjectAt(index);
        if (object)
            RETURN_IF_ERROR(addObject(*object, item));
    }
    return Status::ok;
}

std::wstring RVReportTreeBuilder::objectText(const RDReportObject& object)
{
    // The object's name comes first, and each branch may add a colon and a second part. An object
    // that fits no branch shows its name alone.
    std::wstring text = object.getName();
    if (const auto* textObject = dynamic_cast<const RDTextObject*>(&object)) {
        std::wstring shown = textObject->getText(true);
        // Leading blanks and line breaks go first, or a text that starts with an empty line would
        // show nothing. For a text of blanks alone the search gives npos, which min turns into the
        // size, so the whole text is erased.
        shown.erase(0, std::min(shown.find_first_not_of(L" \t\r\n"), shown.size()));
        // Cuts at the first carriage return or line feed, whichever comes earlier; without either,
        // npos keeps the whole text. "Total\r\nDue" gives "Total".
        text += L": " + shortened(shown.substr(0, shown.find(L'\r')).substr(0, shown.find(L'\n')));
    } else if (const RDFieldDefinition* field = object.getFieldDefinition();
               field && (object.isField() || &object.kind() == &ObjectKinds::blobField)) {
        text += L": " + shortened(field->getDisplayName());
    } else if (const auto* subreport = dynamic_cast<const RDSubreportObject*>(&object);
               subreport && subreport->getSubreportDocument()) {
        // The subreport's name is added in full, unlike the text and field parts.
        text += L": " + subreport->getSubreportName();
    }
    return text;
}

Status RVReportTreeBuilder::addObject(RDReportObject& object, HTREEITEM parent)
{
    if (m_filter && !m_filter->acceptObject(object))
        return Status::ok;
    // Kinds are told apart by the address of their row, not by content. A kind missing from the
    // table gets the picture for other.
    const auto found =
        std::ranges::find(objectImages, &object.kind(), &std::pair<const ObjectKindRow*, ReportTreeImage>::first);
    int picture = image(found != std::end(objectImages) ? found->second : ReportTreeImage::other);
    // A suppressed field gets 5 + 16 = 21 with a base of 0.
    if (!object.getObjectFormat().visible)
        picture += suppressedImageOffset;
    const std::wstring name = objectText(object);
    const HTREEITEM item = m_tree.insertItem(name, parent, nullptr, picture, false, 0);
    if (!item)
        return Status::memoryFull;
    // The state picture tells an object that comes from the repository from the report's own.
    m_tree.setStateImage(item, object.getRepositoryLink().objectId.empty() ? ownObjectState : repositoryObjectState);
    // An object that leads somewhere stands out as a link does.
    const RDFormulaFieldDefinition* linkFormula = object.getConditionFormula(FormatPropertyId::hyperlinkText);
    // A formula with an empty text does not count as a link. The hyperlink is tested first, so an
    // object with both a hyperlink and a report part link is shown as a hyperlink.
    if (!object.getObjectFormat().hyperlinkText.empty() || (linkFormula && !linkFormula->getText().empty())) {
        TreeView_SetItemState(m_tree.handle(), item, TVIS_BOLD, TVIS_BOLD);
        m_tree.setItemColour(item, hyperlinkColour);
    } else if (object.getReportPartLink()) {
        m_tree.setItemItalic(item, true);
        m_tree.setItemColour(item, reportPartLinkColour);
    }
    // Comes last, so that an override finds the node complete when it hangs more below it.
    if (!onObject(item, name, picture, object))
        return Status::memoryFull;
    return Status::ok;
}

} // namespace zentyr::ui
