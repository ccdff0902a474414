/*
 * Keeps one formatted instance of a report section: its objects, its rectangle, its format and the
 * record it was made from. It copies the position out of the caller's record window instead of
 * keeping the window, and opens a window of its own at that position only when one is asked for.
 * Drawing and hit testing work on the object list in list order and in reverse, while text search
 * sorts an index over it first. Output to a page file takes two passes over the same writer:
 * prepareForEpf registers definitions, formats and the group path, and writeToEpf then writes
 * records that refer to them by index.
 */
#include "pages/formatted/PFFormattedSection.h"

#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/objects/field/RDFieldObject.h"

#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "formats/object/RDAdornmentType.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/RDReportObject.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedReportObject.h"
#include "pages/formatted/PFSpareStorage.h"
#include "pages/generator/PFPageGenerator.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "records/source/DSDataSourceBase.h"
#include "totals/totallers/DSGroupAccessor.h"
#include "support/NotBuiltYet.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {

// The section may be null; every kind test below is then false and the group level is 0. With
// extra set, the section ignores a window context and writes no section record to a page file.
PFFormattedSection::PFFormattedSection(const RDSection* section, DSRecordWindow* window, PFPageStartState* state,
                                       bool extra)
    : m_section(section), m_areaPair(section ? section->getAreaPair() : nullptr), m_state(state), m_extra(extra)
{
    setRecordInfo(window);
}

PFFormattedSection::~PFFormattedSection()
{
    // Clearing destroys the objects but leaves the vector its capacity, so the storage that goes
    // back to the spare pool is empty and ready for the next section's reserveObjects.
    m_objects.clear();
    PFSpareStorage::giveBack(std::move(m_objects));
}

bool PFFormattedSection::isReportSection() const
{
    return m_section && m_section->getAreaPairKind() == AreaPairKind::report;
}

bool PFFormattedSection::isPageSection() const
{
    return m_section && m_section->getAreaPairKind() == AreaPairKind::page;
}

bool PFFormattedSection::isGroupSection() const
{
    return m_section && m_section->getAreaPairKind() == AreaPairKind::group;
}

bool PFFormattedSection::isDetailSection() const
{
    return m_section && m_section->getAreaPairKind() == AreaPairKind::detail;
}

bool PFFormattedSection::isHeader() const
{
    return m_section && m_section->isHeader();
}

// Every section that is not a header counts, whatever its area kind, so a caller that means one
// kind of footer must test the kind too, as addObject does.
bool PFFormattedSection::isFooter() const
{
    return m_section && !m_section->isHeader();
}

bool PFFormattedSection::isUnderlay() const
{
    return m_section && m_format && m_format->underlaySection;
}

bool PFFormattedSection::isNewPageBefore() const
{
    return m_format && m_format->newPageBefore;
}

// Levels exist only for group and detail sections; everything else, including a missing section,
// gives 0. prepareForEpf uses the result as the depth of a group section's path.
int PFFormattedSection::getGroupLevel() const
{
    if (!m_section)
        return 0;
    switch (m_section->getAreaPairKind()) {
    case AreaPairKind::group:
    case AreaPairKind::detail: return m_section->getLevel();
    default: return 0;
    }
}

void PFFormattedSection::addObject(std::unique_ptr<PFFormattedReportObject> object)
{
    // A cut object marks the whole section as continuing, except in a page footer, where the mark
    // is left alone.
    if (object->continuesOnNextPage() && !(isPageSection() && isFooter()))
        m_continuesOnNext = true;
    object->setSection(this);
    m_objects.push_back(std::move(object));
}

void PFFormattedSection::reserveObjects(std::size_t count)
{
    // Spare storage is taken only while the list has no capacity of its own. Taking it later would
    // replace the list and destroy the objects already in it.
    if (m_objects.capacity() == 0)
        m_objects = PFSpareStorage::takeObjectList();
    m_objects.reserve(count);
}

// Erasing destroys the object, so the reference passed in is dead once this returns.
void PFFormattedSection::removeObject(const PFFormattedReportObject& object)
{
    // The raw pointer has to be dropped before the erase, or it would dangle.
    if (m_lastContainerPiece == &object)
        m_lastContainerPiece = nullptr;
    std::erase_if(m_objects, [&](const auto& each) { return each.get() == &object; });
}

int PFFormattedSection::indexOf(const PFFormattedReportObject& object) const
{
    for (std::size_t index = 0; index < m_objects.size(); ++index)
        if (m_objects[index].get() == &object)
            return static_cast<int>(index);
    return -1;
}

// Searches from the end because drawObjects paints in list order: where objects overlap, the one
// painted last is on top and is found first. Objects that can span sections are passed over here,
// just as they are in drawing.
PFFormattedReportObject* PFFormattedSection::objectAt(TwipsPoint point) const
{
    for (auto each = m_objects.rbegin(); each != m_objects.rend(); ++each) {
        const RDReportObject& object = (*each)->getReportObject();
        if (!object.canSpanSections() && (*each)->containsPoint(point))
            return each->get();
    }
    return nullptr;
}

// All bounds are inclusive, so touching is enough: a section from 0 to 100 overlaps the rows 100
// to 200. The last test covers a section that encloses the range, such as 50 to 300 around 100 to
// 200, where neither of its edges lies inside.
bool PFFormattedSection::overlapsRows(Twips top, Twips bottom, Twips yOffset) const
{
    const Twips sectionTop = m_y + yOffset;
    const Twips sectionBottom = sectionTop + m_height;
    return (sectionTop >= top && sectionTop <= bottom) || (sectionBottom >= top && sectionBottom <= bottom) ||
           (sectionTop <= top && sectionBottom >= bottom);
}

// Sets the width to the rightmost outer edge among the objects that fit the limit by design. An
// empty section takes the full limit, while one whose objects all fail the test gets 0.
void PFFormattedSection::recomputeWidth(Twips limit)
{
    if (m_objects.empty()) {
        m_width = limit;
        return;
    }
    Twips widest = 0;
    for (const auto& object : m_objects) {
        const TwipsRect outer = object->getOuterRect();
        const TwipsRect content = object->getRect();
        const RDReportObject& design = object->getReportObject();
        // The test uses the design position plus what the adornment adds on the right, but the
        // width uses the formatted edge. With a limit of 10000, a design x of 6000, a width of
        // 3000 and 20 of adornment make 9020, so the object counts. A copy for a further
        // horizontal page passes by its design position too and widens the section to its own
        // place.
        if (design.getPosition().x + design.getWidth() + (outer.right - content.right) <= limit)
            widest = std::max(widest, outer.right);
    }
    m_width = widest;
}

// Bit 0 stands for the kinds not listed in the switch, a group uses its level, and detail and page
// take the two bits after the groups. With 3 groups, detail is bit 4 and page is bit 5.
bool PFFormattedSection::isLevelMarked(const RDSection& section) const
{
    const RDReportDefinition* definition = section.getReportDefinition();
    const int groups = definition ? definition->getGroupCount() : 0;
    int bit = 0;
    switch (section.getAreaPairKind()) {
    case AreaPairKind::group: bit = section.getLevel(); break;
    case AreaPairKind::detail: bit = groups + 1; break;
    case AreaPairKind::page: bit = groups + 2; break;
    default: break;
    }
    // Shifting a 32-bit value by 32 or more is undefined, so a level beyond the bitmap counts as
    // not marked: with 30 groups the page bit would be 32.
    return bit < 32 && (m_levelBitmap & (1u << bit)) != 0;
}

void PFFormattedSection::setFormat(const RDSectionOptionsInstance* format)
{
    m_format = RefPtr<const RDSectionOptionsInstance>(format);
}

void PFFormattedSection::setState(PFPageStartState* state)
{
    m_state = RefPtr<PFPageStartState>(state);
}

// Lets go of the page-start state. The shared context of an open window is saved first, unless one
// is already held, because getRecordWindow falls back on it when it builds a window.
void PFFormattedSection::finishState()
{
    if (!m_sharedContext && m_window)
        m_sharedContext = RefPtr<DSRunningTotalContext>(m_window->getSharedContext());
    m_state = nullptr;
}

// Everything is reset before the null check, so a null window leaves a section without data rather
// than with an old position. The reset also drops the window context and any window opened
// earlier, so setWindowContext has to come after this call.
void PFFormattedSection::setRecordInfo(DSRecordWindow* window)
{
    m_windowContext = nullptr;
    m_currentRecord = 0;
    m_recordSequence = 0;
    m_sharedContext = nullptr;
    m_position.reset();
    m_window = nullptr;
    m_dataSource = nullptr;
    m_endOfData = false;
    if (!window)
        return;
    m_dataSource = window->getDataSource();
    m_endOfData = window->isEndOfData();
    m_currentRecord = window->getCurrentRecordNumber();
    m_recordSequence = window->getRecordCounter();
    window->getPosition(m_position);
}

void PFFormattedSection::setWindowContext(DSRunningTotalContext* context)
{
    if (m_extra)
        return;
    m_windowContext = RefPtr<DSRunningTotalContext>(context);
}

// Opens the window on first use and keeps it for later calls. The section holds a reference to it,
// and setRecordInfo releases that reference. Without a data source the result is notSupported and
// the pointer stays null.
Status PFFormattedSection::getRecordWindow(DSRecordWindow*& window)
{
    window = nullptr;
    if (!m_window) {
        if (!m_dataSource)
            return Status::notSupported;
        RefPtr<DSRecordWindow> made = makeRef<DSRecordWindow>(m_dataSource);
        // The context given through setWindowContext takes precedence over the one saved by
        // finishState, and either is in place before the window moves.
        if (m_windowContext)
            made->setSharedContext(m_windowContext.get());
        else if (m_sharedContext)
            made->setSharedContext(m_sharedContext.get());
        if (const Status status = made->moveToRecord(m_position, nullptr, false, 0, true); failed(status))
            return reportError(PageError::positioningWindow, status);
        // Stored only after the move succeeded, so a failed attempt leaves nothing behind and the
        // next call tries again.
        m_window = made;
    }
    window = m_window.get();
    return Status::ok;
}

// Keys are compared by address. An existing entry gets the new manager in place, so this method
// never adds a second entry for a key.
void PFFormattedSection::setFormulaVariables(const CSObject* key, FLFormulaVariableValues* manager)
{
    for (auto& entry : m_variables)
        if (entry.key == key) {
            entry.manager = RefPtr<FLFormulaVariableValues>(manager);
            return;
        }
    m_variables.push_back({key, RefPtr<FLFormulaVariableValues>(manager)});
}

FLFormulaVariableValues* PFFormattedSection::findFormulaVariables(const CSObject* key) const
{
    for (const auto& entry : m_variables)
        if (entry.key == key)
            return entry.manager.get();
    return nullptr;
}

// Appends without looking for duplicates. Lookups stop at the first match, so an entry the target
// already had for a key wins over the copied one. The managers are shared, not cloned. The target
// must be another section, since a vector cannot insert a range of itself.
void PFFormattedSection::copyFormulaVariables(PFFormattedSection& into) const
{
    into.m_variables.insert(into.m_variables.end(), m_variables.begin(), m_variables.end());
}

// Adds a clone of each repeated object for each further page and returns how many were added.
// Clones are never cloned again, but a second call would add another set for the originals.
std::size_t PFFormattedSection::copyForHorizontalPages(std::uint32_t further, Twips pageWidth)
{
    std::size_t added = 0;
    for (std::size_t index = 0; index < m_objects.size(); ++index) {
        PFFormattedReportObject& original = *m_objects[index];
        if (!original.isRepeatedOnHorizontalPages() || original.isRepeatedCopy())
            continue;
        for (std::uint32_t copy = 1; copy <= further; ++copy) {
            std::unique_ptr<PFFormattedReportObject> clone = original.clone();
            if (!clone)
                break;
            // With a page width of 12000 and an original at x 500, the copies land at 12500 and
            // 24500. The outer rectangle is recomputed afterwards because the origin has moved.
            clone->setOrigin({original.getX() + static_cast<Twips>(copy) * pageWidth, original.getY()});
            clone->updateOuterRect();
            clone->setRepeatedCopy(true);
            clone->setSection(this);
            // Advancing the index here puts the clones right behind their original in page order
            // and makes the outer loop step over them: an original at 0 with two copies leaves the
            // index at 2, and the loop goes on at 3. The reference to the original survives the
            // insertion because the list moves only the owning pointers.
            m_objects.insert(m_objects.begin() + static_cast<std::ptrdiff_t>(++index), std::move(clone));
            ++added;
        }
    }
    return added;
}

// Gives the first object, in list order, that shows either the name of this section's group or a
// summary belonging to its area pair. Null when there is none or the section is not a group
// section.
PFFormattedReportObject* PFFormattedSection::groupAnchor() const
{
    if (!m_section || !isGroupSection())
        return nullptr;
    for (const auto& object : m_objects) {
        const auto* field = objectCast<RDFieldObject>(&object->getReportObject());
        const RDFieldDefinition* definition = field ? field->getFieldDefinition() : nullptr;
        if (const auto* name = dynamic_cast<const RDGroupNameFieldDefinition*>(definition))
            if (name->getGroupIndex() == m_section->getGroupNumber())
                return object.get();
        if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(definition))
            if (summary->getAreaPair() == m_areaPair)
                return object.get();
    }
    return nullptr;
}

// Finds the group node that contains the current record. An empty node with an ok status means
// that the section has no node to offer, so callers must test the node as well as the status.
Status PFFormattedSection::groupNode(GroupAccessorPtr& node) const
{
    node.reset();
    if (!m_section || !m_dataSource || !(isGroupSection() || isReportSection()))
        return Status::ok;
    // Level 0 is the whole report, so group numbers move up by one: group number 0 asks for level
    // 1.
    const auto level = static_cast<std::uint16_t>(isGroupSection() ? m_section->getGroupNumber() + 1 : 0);
    return m_dataSource->getGroupNodeAt(level, m_currentRecord, node);
}

Status PFFormattedSection::groupTreeValue(std::wstring& text) const
{
    text.clear();
    GroupAccessorPtr node;
    RETURN_IF_ERROR(groupNode(node));
    if (!node)
        return Status::ok;
    ValueBytes value;
    return node->getGroupValue(text, value);
}

// Page numbers start at 1: with a page width of 12000, x 11999 is on page 1 and x 12500 on page 2.
// Call it after copyForHorizontalPages, or the copies are not told. The width check also keeps the
// division from failing on zero.
void PFFormattedSection::tellHorizontalPages(Twips pageWidth, std::uint32_t count, bool flag)
{
    if (pageWidth <= 0)
        return;
    for (const auto& object : m_objects)
        object->setHorizontalPage(static_cast<std::uint32_t>(object->getX() / pageWidth) + 1, count, flag);
}

void PFFormattedSection::fillBackground(CSDrawContext& context, Twips dx, Twips dy) const
{
    if (!m_format || m_format->backColour == noBackColour)
        return;
    HBRUSH brush = CreateSolidBrush(m_format->backColour);
    if (!brush)
        return;
    context.fillRect({m_x + dx, m_y + dy, m_x + dx + m_width, m_y + dy + m_height}, brush);
    // The brush is a GDI handle that nothing else frees, so it is deleted after every fill.
    DeleteObject(brush);
}

Status PFFormattedSection::drawObjects(CSDrawContext& context, int mode, Twips dx, Twips dy, int flag)
{
    const Twips left = m_x + dx;
    const Twips top = m_y + dy;
    for (const auto& object : m_objects) {
        const RDReportObject& design = object->getReportObject();
        // An object that starts at or beyond the section's right edge is not drawn, so the width
        // must be up to date before drawing.
        if (object->getX() >= m_width || design.canSpanSections())
            continue;
        // Drawing may change the object's vertical position and border for this one pass. Both are
        // saved here and put back before the status is checked, so a failed draw leaves the object
        // unchanged too. The counted reference keeps the border alive if drawing replaces it.
        const Twips y = object->getY();
        RefPtr<const RDAdornmentTypeInstance> border(object->getBorder());
        const Status status = object->draw(context, mode, left, top, flag);
        object->setY(y);
        object->setBorder(border.get());
        RETURN_IF_ERROR(status);
    }
    return Status::ok;
}

// A negative startIndex begins a new search; otherwise it is the index in the object list where
// the last search stopped, and position tells where to go on inside that object. On a hit both are
// updated; on a miss startIndex keeps its value.
bool PFFormattedSection::findText(std::wstring_view text, int& startIndex, std::int32_t& position, bool forward, int a,
                                  int b)
{
    std::vector<std::size_t> order(m_objects.size());
    for (std::size_t index = 0; index < order.size(); ++index)
        order[index] = index;
    // Objects are searched in the order isAfter gives, not in list order, and the stable sort
    // keeps list order for ties. If the sorted order is 2, 0, 1 and startIndex is 0, a forward
    // search resumes at the second place and goes on to object 1.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t l, std::size_t r) { return m_objects[r]->isAfter(*m_objects[l]); });
    int at = 0;
    if (startIndex < 0) {
        // A new search first asks whether any object has the text at all, using a scratch position
        // so that the caller's position stays untouched when there is none.
        const bool any = std::any_of(m_objects.begin(), m_objects.end(), [&](const auto& object) {
            std::int32_t from = 0;
            return object->containsText(text, from, a, b);
        });
        if (!any || order.empty())
            return false;
        at = forward ? 0 : static_cast<int>(order.size()) - 1;
        position = PFFormattedReportObject::searchEntry(forward);
    } else {
        const auto found = std::find(order.begin(), order.end(), static_cast<std::size_t>(startIndex));
        // An index that is not in the list gives a place one past the end, so the loop does not
        // run and the search reports no hit.
        at = static_cast<int>(found - order.begin());
    }
    for (; at >= 0 && at < static_cast<int>(order.size()) && at <= lastSearchedIndex; at += forward ? 1 : -1) {
        if (m_objects[order[static_cast<std::size_t>(at)]]->findText(text, position, forward, a, b)) {
            startIndex = static_cast<int>(order[static_cast<std::size_t>(at)]);
            return true;
        }
        // The next object has to be entered from its start or its end, depending on the direction,
        // not from the place reached in this one.
        position = PFFormattedReportObject::searchEntry(forward);
    }
    return false;
}

// The page records

bool PFFormattedSection::isWrittenToEpf(const PFFormattedReportObject& object, const EpfPageWriter& writer) const
{
    // The report keeps no per-object export selection, so with "only marked objects" every object counts as marked.
    if (object.getWidth() < 1 || object.getHeight() < 1)
        return false;
    if (object.isVisible())
        return true;
    // A hidden object is still written if it is a field and the options ask for hidden fields.
    // Both passes use this test, so what is written has been registered.
    return writer.options().has(EpfOption::valueFormat, EpfValueFormat::hiddenFields) &&
           object.getReportObject().isField();
}

// writeToEpf repeats these conditions when it decides whether to write a path index, so the two
// have to change together. A repeated group header has no path.
bool PFFormattedSection::writesGroupPath(bool wholePage) const
{
    if (!wholePage || m_extra)
        return false;
    return (isGroupSection() && !(isHeader() && m_repeated)) || isDetailSection();
}

Status PFFormattedSection::prepareForEpf(EpfPageWriter& writer) const
{
    // An old registration is dropped first, so that a section that registers no path this time
    // does not write an index left from an earlier run.
    m_groupPathRegistration.reset();
    if (m_suppressed)
        return Status::ok;
    for (const auto& object : m_objects) {
        if (!isWrittenToEpf(*object, writer))
            continue;
        if (writer.hasPlaceHolders() && object->isWrittenAsPlaceholder())
            continue;
        writer.addDefinitionObject(const_cast<RDReportObject*>(&object->getReportObject()));
        RETURN_IF_ERROR(object->prepareForEpf(writer));
    }
    if (m_extra)
        return Status::ok;
    writer.addSection(m_section);
    writer.addSectionFormat(m_format.get());
    if (!writesGroupPath(writer.isWholePage()))
        return Status::ok;

    // The section cannot be null from here on, because only group and detail sections have a path.
    // A detail section's path goes through all groups and a group section's stops at its own
    // level: with 3 groups, detail has depth 3 and a level 2 section depth 2, within the path's
    // maximum.
    const RDReportDefinition* definition = m_section->getReportDefinition();
    const std::size_t groups = definition ? definition->getGroupCount() : 0;
    const std::size_t depth = std::min<std::size_t>(
        isDetailSection() ? groups : static_cast<std::size_t>(getGroupLevel()), GroupPath::maxLevels);
    EpfGroupPath path;
    // The path has its full depth from the start. If the node is not found or its own path is
    // shorter, the remaining levels stay 0 and the path is registered all the same.
    path.groupNumbers.assign(depth, 0);
    GroupAccessorPtr node;
    if (m_dataSource && depth > 0 &&
        succeeded(m_dataSource->getGroupNodeAt(static_cast<std::uint16_t>(depth), m_currentRecord, node)) && node) {
        const auto numbers = node->getPath().numbers();
        for (std::size_t level = 0; level < std::min(depth, numbers.size()); ++level)
            path.groupNumbers[level] = static_cast<std::uint32_t>(numbers[level]);
        // The group name is an optional extra, so a failure to get it does not stop the page.
        if (writer.options().has(EpfOption::valueFormat, EpfValueFormat::groupNames))
            ignoreStatus(m_dataSource->getGroupPathText(path.groupName, node->getPath()));
    }
    m_groupPathRegistration = writer.addGroupPath(std::move(path));
    return Status::ok;
}

// Detail sections, repeated group headers and all sections of a partial page share the default
// flag. The underlay bit is added to whichever kind was chosen.
std::uint8_t PFFormattedSection::epfKindFlags(bool wholePage) const
{
    auto bit = [](EpfSectionFlag flag) { return static_cast<std::uint8_t>(flag); };
    std::uint8_t flags = bit(EpfSectionFlag::detailOrRepeated);
    if (wholePage && m_section) {
        const bool header = isHeader();
        switch (m_section->getAreaPairKind()) {
        case AreaPairKind::group:
            flags = header ? (m_repeated ? bit(EpfSectionFlag::detailOrRepeated) : bit(EpfSectionFlag::groupHeader))
                           : bit(EpfSectionFlag::groupFooter);
            break;
        case AreaPairKind::report:
            flags = bit(header ? EpfSectionFlag::reportHeader : EpfSectionFlag::reportFooter);
            break;
        case AreaPairKind::page: flags = bit(header ? EpfSectionFlag::pageHeader : EpfSectionFlag::pageFooter); break;
        default: break;
        }
    }
    if (isUnderlay())
        flags |= bit(EpfSectionFlag::underlay);
    return flags;
}

Status PFFormattedSection::writeToEpf(EpfPageWriter& writer) const
{
    // A section suppressed because it is blank shows nothing, and neither does one made only for measuring.
    if (m_extra || m_suppressed)
        return Status::ok;
    CSRecordStream& stream = writer.stream();
    const bool wholePage = writer.isWholePage();
    // The registration is turned into an index only now, at writing; a section without one gets
    // the absent marker.
    const std::uint16_t pathIndex =
        m_groupPathRegistration ? writer.groupPathIndex(*m_groupPathRegistration) : PageTables::absent;
    const auto asIndex = [](std::uint16_t index) { return static_cast<std::int16_t>(index); };
    const std::uint32_t background = m_format ? static_cast<std::uint32_t>(m_format->backColour) : noBackColour;

    constexpr RecordType sectionRecord{static_cast<std::uint16_t>(EpfTag::section), EpfPageWriter::recordVersion,
                                       LengthWidth::word};
    RETURN_IF_ERROR(stream.beginRecord(sectionRecord));
    RETURN_IF_ERROR(stream.write(asCompactLong(m_x), asCompactLong(m_y), asCompactLong(m_width),
                                 asCompactLong(m_height), background, epfKindFlags(wholePage)));
    const bool groupSection = isGroupSection() && !(isHeader() && m_repeated);
    // The place of the path index depends on the kind: before the section index for a group
    // section, after the detail byte for a detail section. A reader has to know the kind to find
    // the fields, so their order must not change.
    if (wholePage && groupSection)
        RETURN_IF_ERROR(stream.writeCompactShort(asIndex(pathIndex)));
    RETURN_IF_ERROR(
        stream.writeCompactShort(asIndex(m_section ? writer.sectionIndex(*m_section) : PageTables::absent)));
    RETURN_IF_ERROR(
        stream.writeCompactShort(asIndex(m_format ? writer.sectionFormatIndex(*m_format) : PageTables::absent)));
    RETURN_IF_ERROR(stream.writeCompactWord(static_cast<std::uint16_t>(m_section ? m_section->getLevel() : 0)));
    RETURN_IF_ERROR(stream.write(static_cast<std::uint8_t>(isDetailSection() ? 1 : 0)));
    if (wholePage && isDetailSection())
        RETURN_IF_ERROR(stream.writeCompactShort(asIndex(pathIndex)));
    RETURN_IF_ERROR(stream.endRecord());

    for (const auto& object : m_objects) {
        if (!isWrittenToEpf(*object, writer))
            continue;
        if (writer.hasPlaceHolders() && object->isWrittenAsPlaceholder())
            RETURN_IF_ERROR(object->writePlaceholderRecord(writer));
        else
            RETURN_IF_ERROR(object->writeToEpf(writer, 0, 0));
    }
    // The object records stand between the section record and this end marker, which has no length
    // and no content. An error in an object returns before the marker is written.
    constexpr RecordType sectionEnd{static_cast<std::uint16_t>(EpfTag::endOfSection), EpfPageWriter::recordVersion,
                                    LengthWidth::none};
    return stream.writeRecord(sectionEnd);
}

} // namespace zentyr
