/*
 * Holds how one group is formed, ordered and named, and keeps the generated fields in step with
 * those choices. Setters that affect the order end in ensureOrderFormula, which rewrites the
 * formula's text and compiles it if it changed. Fields are generated only while the options are
 * attached and have a report, and for a report group also an owner pair; other copies just carry
 * values and share fields. Six slots refer to fields, and the options register as a dependent of
 * each field they hold. Notices from those fields and the pair come back through
 * onDependencyChanged, which empties slots before their fields go away.
 */
#include "model/groups/RDGroupOptions.h"

#include "fields/FieldCollector.h"
#include "fields/FieldRenaming.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/areas/AreaMessages.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {
namespace {

std::wstring nameOrOthers(std::wstring_view name)
{
    // An empty name stands for the default text, which is how the setters below reset a name.
    return name.empty() ? loadString(AreaText::others) : std::wstring(name);
}

/// One link of a chain of conditions; what holds otherwise follows it.
std::wstring branchText(const std::wstring& condition, const std::wstring& result)
{
    return L"if " + condition + L"\r\nthen " + result + L"\r\nelse ";
}

std::wstring orderFormulaText(const RDFieldDefinition* field, const RDValueRangeList* groups)
{
    if (!field)
        return std::to_wstring(GroupOrderValue::ownGroup);

    // The code of each mode is the order value of the records that it applies to.
    const std::wstring others = std::to_wstring(static_cast<int>(groups ? groups->othersMode : OthersMode::ownGroups));
    // The null test comes first, so null records get the others value before any group's condition
    // is evaluated.
    std::wstring text = branchText(L"IsNull (" + field->getFormulaForm() + L")", others);
    if (groups) {
        // Values count up so that the last group gets lastNamedGroup. With two groups the start is
        // lastNamedGroup - 2, and the groups get lastNamedGroup - 1 and lastNamedGroup. The first
        // branch that holds wins, so a record that fits two groups goes to the earlier one.
        // nameOfOrderValue turns the numbers back into names and must change along with this.
        auto value = GroupOrderValue::lastNamedGroup - std::ssize(groups->ranges);
        for (const RDValueRange& range : groups->ranges)
            text += branchText(range.conditionText, std::to_wstring(++value));
    }
    return text + others;
}

/// A formula that does not compile keeps its text, and fails when the report is run.
void setAndCompile(RDFormulaFieldDefinition& formula, std::wstring text)
{
    formula.setText(std::move(text), FormulaSyntax::zentyrScript);
    static_cast<void>(formula.compile());
}

} // namespace

/// Not translated: the formula is found again by this name.
std::wstring orderFormulaName(GroupNameKind kind, std::uint16_t groupNumber)
{
    // Group numbers start at 0 and names at 1, so row group 0 has "Row #1 Order". With a different
    // wording, ensureOrderFormula would not find an existing formula and would add another.
    const std::wstring ending = L" #" + std::to_wstring(groupNumber + 1) + L" Order";
    switch (kind) {
    case GroupNameKind::columnGroup: return L"Column" + ending;
    case GroupNameKind::rowGroup: return L"Row" + ending;
    case GroupNameKind::detached: return L"Detail Value Grid" + ending;
    default: return L"Group" + ending;
    }
}

RDGroupOptions::RDGroupOptions(RDFieldDefinition* conditionField, GroupCondition condition, SortDirection direction)
{
    // The condition and direction are in place before the field, because setConditionField may
    // already generate from them.
    m_values.condition = condition;
    m_values.direction = direction;
    setOthersName({});
    setTopNOthersName({});
    setConditionField(conditionField);
}

RDGroupOptions::RDGroupOptions(const RDGroupOptions& other) : CSObject(other)
{
    *this = other;
}

RDGroupOptions& RDGroupOptions::operator=(const RDGroupOptions& other)
{
    if (this == &other)
        return *this;

    // Attached options keep their own pair, report, group name field and order formula where the
    // source has none, so assigning a bare set of options does not cut a group off from the
    // report. Options that are not attached take everything, nulls included. Whether they are
    // attached is not copied.
    if (!m_isAttached || other.m_ownerPair)
        watchPair(other.m_ownerPair);
    if (!m_isAttached || other.m_report) {
        m_report = other.m_report;
        m_gridKind = other.m_gridKind;
        m_groupNumber = other.m_groupNumber;
    }
    if (!m_isAttached || other.m_groupNameField)
        setGroupNameField(other.getGroupNameField());
    if (!m_isAttached || other.m_orderFormula)
        setOrderFormula(other.getOrderFormula());
    setGroupNameFormula(other.getGroupNameFormula());
    setParentIDField(other.getParentIDField());
    setInstanceIDField(other.getInstanceIDField());

    // The field comes last, so that the order formula is made once, from the finished options.
    m_values = other.m_values;
    setConditionField(other.getConditionField());
    // setConditionField clears this flag when the field changes, so the source's value has to be
    // put back afterwards.
    m_values.isHierarchical = other.m_values.isHierarchical;
    return *this;
}

RDGroupOptions::~RDGroupOptions()
{
    // Without a report prepareToGenerate gives null, so nothing is generated again while the slots
    // are being emptied.
    m_report = nullptr;
    clearGeneratedFields();
    watchPair(nullptr);
    for (FieldUse* slot : {&m_conditionField, &m_parentIDField, &m_instanceIDField})
        setFieldSlot(*slot, nullptr);
}

// What is grouped

void RDGroupOptions::setConditionField(RDFieldDefinition* field)
{
    const RDFieldDefinition* old = getConditionField();
    const bool isReplaced = old && field && old != field;
    const ValueType oldType = old ? old->getValueType() : ValueType::unknown;
    // A hierarchy belongs to the field it was set up for, and does not carry over to another one.
    if (old != field)
        m_values.isHierarchical = false;
    setFieldSlot(m_conditionField, field);
    ensureOrderFormula();

    // The first field and the removal of a field send no notice from here; only replacing one
    // field by another does. ensureOrderFormula has already run, since it tests for attachment
    // itself.
    if (!m_isAttached || !isReplaced)
        return;
    // The notice carries the old type, which had to be read before the slot changed. The type is
    // announced before the name.
    if (m_conditionField && m_conditionField->getValueType() != oldType)
        notifyOfGroupName(Notice::valueTypeChanged, static_cast<NoticeData>(oldType));
    notifyOfGroupName(Notice::fieldNameChanged);
}

void RDGroupOptions::setGroupCondition(GroupCondition condition)
{
    m_values.condition = condition;
    ensureOrderFormula();
}

// The order

void RDGroupOptions::setSortDirection(SortDirection direction)
{
    // Any direction but specified drops the named groups and the others name, even if the
    // direction was the same before. Going back to specified does not restore them.
    m_values.direction = direction;
    if (direction == SortDirection::specified)
        ensureOrderFormula();
    else
        setSpecifiedGroups(nullptr);
}

const RDValueRangeList* RDGroupOptions::getSpecifiedGroups() const
{
    // The pointer leads into these options' own storage, so it must not be kept past a change of
    // the groups.
    return m_values.specifiedGroups ? &*m_values.specifiedGroups : nullptr;
}

std::optional<std::wstring> RDGroupOptions::nameOfOrderValue(int number) const
{
    std::wstring text;
    switch (number) {
    case GroupOrderValue::topNOthers: text = getTopNOthersName(); break;
    case GroupOrderValue::others: text = getOthersName(); break;
    // The empty text here means that the records have no name, while std::nullopt below means that
    // they keep the name of their own group.
    case GroupOrderValue::discarded: return text;
    case GroupOrderValue::ownGroup: return std::nullopt;
    default:
        if (const RDValueRangeList* groups = getSpecifiedGroups()) {
            const std::size_t count = groups->ranges.size();
            // With three groups, -4 gives position 0 and -2 gives position 2. Number -5 gives -1,
            // which the cast turns into 65535, so it fails the range test and the text stays
            // empty. The cast also lets a value kept as unsigned 16 bits work: 65534 gives 65538,
            // which becomes 2.
            const std::size_t position = static_cast<std::uint16_t>(static_cast<int>(count) + 1 + number);
            if (position < count)
                text = groups->ranges[position].groupName;
        }
        return text;
    }
    if (text.empty())
        text = loadString(AreaText::others);
    return text;
}

void RDGroupOptions::setSpecifiedGroups(const RDValueRangeList* groups)
{
    if (groups && !groups->ranges.empty()) {
        m_values.specifiedGroups = *groups;
    } else {
        // An empty list is treated like null, and the others name returns to its default along
        // with it.
        m_values.specifiedGroups.reset();
        setOthersName({});
    }
    ensureOrderFormula();
}

void RDGroupOptions::setOthersName(std::wstring_view name)
{
    m_values.othersName = nameOrOthers(name);
}

bool RDGroupOptions::isSpecifiedWith(OthersMode mode) const
{
    const RDValueRangeList* groups = getSpecifiedGroups();
    return m_values.direction == SortDirection::specified && groups && groups->othersMode == mode;
}

Status RDGroupOptions::checkSpecifiedGroups() const
{
    const RDValueRangeList* groups = getSpecifiedGroups();
    // The missing groups are an error only for the specified direction; elsewhere they are normal.
    if (m_values.direction != SortDirection::specified || (groups && !groups->ranges.empty()))
        return Status::ok;
    return reportError(AreaError::noSpecifiedGroups, m_groupNameField ? m_groupNameField->getName() : std::wstring());
}

RDFormulaFieldDefinition* RDGroupOptions::createSpecifiedGroupsTest() const
{
    RDFieldManager* fields = m_report ? m_report->getFieldManager() : nullptr;
    if (!fields)
        return nullptr;

    // Two groups give a chain that is TRUE if either condition holds and FALSE otherwise. Without
    // groups the text is just FALSE, so no record passes.
    std::wstring text;
    if (m_conditionField && m_values.specifiedGroups) {
        for (const RDValueRange& range : m_values.specifiedGroups->ranges)
            text += branchText(range.conditionText, L"TRUE");
    }
    // Each call adds a new formula without a name to the manager, and these options keep no
    // reference to it.
    RDFormulaFieldDefinition& test = fields->addFormulaField({}, {FormulaKind::groupSelection});
    setAndCompile(test, text + L"FALSE");
    return &test;
}

void RDGroupOptions::renameFieldInSpecifiedGroups(std::wstring_view oldName, std::wstring_view newName, FieldKind kind)
{
    rewriteSpecifiedGroups([&](std::wstring_view text) {
        return renameFieldInText(text, FormulaSyntax::zentyrScript, oldName, newName, kind);
    });
}

void RDGroupOptions::remapFieldInSpecifiedGroups(const ColumnRename& rename, bool qualified)
{
    rewriteSpecifiedGroups([&](std::wstring_view text) {
        return renameColumnInText(text, FormulaSyntax::zentyrScript, rename, qualified);
    });
}

void RDGroupOptions::syncSpecifiedGroupFieldName()
{
    const RDValueRangeList* groups = getSpecifiedGroups();
    if (!m_conditionField || !m_conditionField->isDatabaseField() || !groups || groups->ranges.empty())
        return;

    // Only the first condition is examined, but the rename applies to all of them. In
    // "{Orders.Region} = 1" the dot is at 7 and the brace at 14, so 6 characters from 8 give
    // "Region". If there is no dot, the search for the brace starts at npos and fails too, which
    // the one test below covers.
    const std::wstring& text = groups->ranges.front().conditionText;
    const std::size_t dot = text.find(L'.');
    const std::size_t brace = text.find(L'}', dot);
    if (brace == std::wstring::npos)
        return;
    ColumnRename rename;
    rename.oldName = text.substr(dot + 1, brace - dot - 1);
    rename.newName = m_conditionField->getStoredName();
    if (rename.oldName != rename.newName)
        remapFieldInSpecifiedGroups(rename, false);
}

void RDGroupOptions::rewriteSpecifiedGroups(const std::function<std::wstring(std::wstring_view)>& rewrite)
{
    if (!m_values.specifiedGroups)
        return;
    for (RDValueRange& range : m_values.specifiedGroups->ranges)
        range.conditionText = rewrite(range.conditionText);
    // The order formula contains the condition texts, so it has to be made again after they
    // change.
    ensureOrderFormula();
}

// The top or bottom groups

void RDGroupOptions::setGroupSortOptions(std::uint16_t topN, bool discardOthers, bool includeTies)
{
    // A count and a percentage replace each other: setting one puts the other to 0.
    setSelection(topN, 0, discardOthers, includeTies);
}

void RDGroupOptions::setGroupSortPercentage(double percentage, bool discardOthers, bool includeTies)
{
    setSelection(0, percentage, discardOthers, includeTies);
}

void RDGroupOptions::setSelection(std::uint16_t topN, double percentage, bool discardOthers, bool includeTies)
{
    m_values.topN = topN;
    m_values.percentage = percentage;
    m_values.discardOthers = discardOthers;
    m_values.includeTies = includeTies;
    // Once nothing is selected, the name goes back to the default, so a later selection does not
    // inherit it.
    if (!hasSelection())
        setTopNOthersName({});
}

void RDGroupOptions::setTopNOthersName(std::wstring_view name)
{
    m_values.topNOthersName = nameOrOthers(name);
}

bool RDGroupOptions::hasEqualSummarySorts(std::span<const SummarySort> sorts) const
{
    return std::ranges::equal(m_values.summarySorts, sorts);
}

bool RDGroupOptions::usesSummaryPosition(std::int32_t position) const
{
    return std::ranges::count(m_values.summarySorts, position, &SummarySort::summaryPosition) != 0;
}

// The name

GroupNameSource RDGroupOptions::getGroupNameSource() const
{
    // The order of the tests matters. If the others are not kept in their own groups, the order
    // value alone gives the name, and a custom name is ignored. If some records keep their own
    // group, the order value is combined with the name formula or the condition. Otherwise a
    // custom name wins, then plain text for a string field; a date, or no field at all, gives
    // formattedCondition.
    const bool isCustom = m_values.customNameKind != CustomGroupNameKind::none;
    if (m_values.direction == SortDirection::specified && !keepsOthersInOwnGroups())
        return GroupNameSource::order;
    if (m_values.direction == SortDirection::specified || keepsUnselectedGroups())
        return isCustom ? GroupNameSource::orderAndNameFormula : GroupNameSource::orderAndCondition;
    if (isCustom)
        return GroupNameSource::nameFormula;
    const bool isText = m_conditionField && m_conditionField->getValueType() == ValueType::string;
    return isText ? GroupNameSource::conditionText : GroupNameSource::formattedCondition;
}

RDFormulaFieldDefinition* RDGroupOptions::getGroupNameFormula() const
{
    // The slot can hold any field, so the cast relies on it being filled through
    // setGroupNameFormula, which accepts no other type.
    return static_cast<RDFormulaFieldDefinition*>(m_groupNameFormula.get());
}

void RDGroupOptions::setGroupNameFormula(RDFormulaFieldDefinition* formula)
{
    setGeneratedField(m_groupNameFormula, formula);
    shareGroupNameFormula();
}

/// A copy has the same group name field as the group, but what is done to a copy must not show in the report.
void RDGroupOptions::shareGroupNameFormula()
{
    if (m_isAttached && m_groupNameField)
        getGroupNameField()->setGroupNameFormula(getGroupNameFormula());
}

// The generated fields

RDGroupNameFieldDefinition* RDGroupOptions::getGroupNameField() const
{
    return static_cast<RDGroupNameFieldDefinition*>(m_groupNameField.get());
}

void RDGroupOptions::setGroupNameField(RDGroupNameFieldDefinition* field)
{
    setGeneratedField(m_groupNameField, field);
    shareGroupNameFormula();
}

RDFormulaFieldDefinition* RDGroupOptions::getOrderFormula() const
{
    return static_cast<RDFormulaFieldDefinition*>(m_orderFormula.get());
}

void RDGroupOptions::setOrderFormula(RDFormulaFieldDefinition* formula)
{
    setGeneratedField(m_orderFormula, formula);
}

bool RDGroupOptions::usesOrderFormula() const
{
    // With a flagged cross-tab in the report, an existing order formula counts as used even if the
    // group is simply sorted ascending.
    if (m_orderFormula && m_report && m_report->gridObjects().anyCrossTabFlagged())
        return true;
    return m_values.direction == SortDirection::specified || keepsUnselectedGroups();
}

void RDGroupOptions::collectFieldReferences(FieldCollector& collector, bool withGroupNameFormula) const
{
    collector.add(m_orderFormula.get());
    if (withGroupNameFormula)
        collector.add(m_groupNameFormula.get());
    for (const FieldUse* slot : {&m_groupNameField, &m_conditionField, &m_parentIDField, &m_instanceIDField})
        collector.add(slot->get());
}

/// The manager that has the generated fields, or null when these options generate none.
RDFieldManager* RDGroupOptions::prepareToGenerate()
{
    if (!m_isAttached || !m_report)
        return nullptr;
    if (m_gridKind == GroupNameKind::reportGroup) {
        if (!m_ownerPair)
            return nullptr;
        // The pair may have been renumbered since, so its number is taken afresh. Groups of a grid
        // keep the number given to attachToGrid.
        m_groupNumber = m_ownerPair->getGroupNumber();
    }
    return m_report->getFieldManager();
}

void RDGroupOptions::ensureGroupNameField()
{
    RDFieldManager* fields = prepareToGenerate();
    if (!fields)
        return;
    // A field that is already held is renumbered rather than replaced, so whatever refers to it
    // keeps referring to this group.
    if (RDGroupNameFieldDefinition* field = getGroupNameField()) {
        field->setGroupKind(m_gridKind);
        field->setGroupIndex(m_groupNumber);
        shareGroupNameFormula();
    } else {
        setGroupNameField(&fields->getGroupNameField(m_gridKind, m_groupNumber));
    }
}

void RDGroupOptions::ensureOrderFormula()
{
    RDFieldManager* fields = prepareToGenerate();
    if (!fields)
        return;

    const std::wstring name = orderFormulaName(m_gridKind, m_groupNumber);
    // A held formula is renamed, which keeps it the same object when the group gets another
    // number.
    if (m_orderFormula) {
        m_orderFormula->setName(name);
    } else {
        // A formula of the user's that happens to have the name is not ours to overwrite.
        RDFormulaFieldDefinition* existing = fields->findFormulaField(name);
        const bool isOrder = existing && existing->getKind() == FormulaKind::order;
        setOrderFormula(isOrder ? existing : &fields->addFormulaField(name, {FormulaKind::order}));
    }

    std::wstring text = orderFormulaText(getConditionField(), getSpecifiedGroups());
    // Unchanged text is neither compiled nor announced again, so setters can call this freely.
    if (!m_orderFormula || text == getOrderFormula()->getText())
        return;
    setAndCompile(*getOrderFormula(), std::move(text));
    // The slot is tested once more because compiling lies in between.
    if (m_orderFormula)
        m_orderFormula->notifyDependents(Notice::formulaRegenerated);
}

void RDGroupOptions::notifyOfGroupName(Notice notice, NoticeData data) const
{
    if (m_groupNameField)
        m_groupNameField->notifyDependents(notice, data);
}

// The slots

bool RDGroupOptions::holdsField(const RDFieldDefinition* field) const
{
    const auto slots = {&m_conditionField, &m_parentIDField, &m_instanceIDField,
                        &m_groupNameField, &m_orderFormula,  &m_groupNameFormula};
    return std::ranges::any_of(slots, [field](const FieldUse* slot) { return slot->get() == field; });
}

void RDGroupOptions::setFieldSlot(FieldUse& slot, RDFieldDefinition* field)
{
    if (slot.get() == field)
        return;

    // The options register once per field, however many slots hold it. If a field is both
    // condition and instance ID, the second slot adds nothing, and emptying one of them keeps the
    // registration. This must be asked before the exchange, and the question about the old field
    // after it, or the slot being changed would be counted wrongly.
    const bool isKnown = holdsField(field);
    const FieldUse old = std::exchange(slot, FieldUse(field));
    if (slot && !isKnown)
        slot->addDependent(*this);
    if (old && !holdsField(old.get()))
        old->removeDependent(*this);
}

void RDGroupOptions::setGeneratedField(FieldUse& slot, RDFieldDefinition* field)
{
    // Sent when a field is given up, not when it is replaced. Detached copies that share the field
    // empty their slots on it, while these options get it too and leave their own slot to the next
    // step.
    if (m_isAttached && slot && !field)
        slot->notifyDependents(Notice::senderDestroyed);
    setFieldSlot(slot, field);
}

void RDGroupOptions::clearGeneratedFields()
{
    // The name field goes first. Otherwise emptying the name formula would pass null on to a field
    // that is still held.
    setGroupNameField(nullptr);
    setOrderFormula(nullptr);
    setGroupNameFormula(nullptr);
}

// The owner

void RDGroupOptions::setAttached(bool attached)
{
    // The flag is set first because both calls below do nothing without it. Detaching therefore
    // leaves the generated fields in their slots.
    m_isAttached = attached;
    ensureGroupNameField();
    ensureOrderFormula();
}

void RDGroupOptions::setOwnerPair(RDGroupAreaPair* pair)
{
    watchPair(pair);
    // Without a pair, the generated fields of a report group have lost their group and are let go.
    // Those of a grid do not depend on a pair and stay.
    if (pair)
        attachToGrid(GroupNameKind::reportGroup, pair->getGroupNumber(), pair->getReportDefinition(), m_isAttached);
    else if (m_gridKind == GroupNameKind::reportGroup)
        clearGeneratedFields();
}

void RDGroupOptions::attachToGrid(GroupNameKind gridKind, std::uint16_t groupNumber, RDReportDefinition* report,
                                  bool attached)
{
    m_gridKind = gridKind;
    m_groupNumber = groupNumber;
    m_report = report;
    // This comes last, since it generates fields from the kind, number and report set above.
    setAttached(attached);
}

void RDGroupOptions::watchPair(RDGroupAreaPair* pair)
{
    // Returning early for the same pair keeps the options from being registered with it twice.
    if (pair == m_ownerPair)
        return;
    if (m_ownerPair)
        m_ownerPair->removeDependent(*this);
    m_ownerPair = pair;
    if (pair)
        pair->addDependent(*this);
}

void RDGroupOptions::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    if (&sender == m_ownerPair) {
        if (notice == Notice::senderDestroyed) {
            m_report = nullptr; // A copy may outlive the report too.
            setOwnerPair(nullptr);
            // The report is already null here, so emptying the field does not generate a new order
            // formula.
            setConditionField(nullptr);
        } else if (notice == Notice::groupOptionsChanged) {
            // Passed on to the dependents of the group name field, which watch that field and not
            // the pair.
            notifyOfGroupName(notice);
        }
    } else if (notice == Notice::senderDestroyed) {
        onFieldRemoved(sender);
    } else if (notice == Notice::valueTypeChanged && &sender == getConditionField()) {
        // The condition was chosen for the old type, so it goes back to 0, and the order formula
        // is checked again before others hear of the new type.
        setGroupCondition(0);
        if (m_isAttached)
            notifyOfGroupName(notice, data);
    }
}

void RDGroupOptions::onFieldRemoved(const CSObject& field)
{
    const auto emptyIfItHas = [&](FieldUse& slot) {
        if (slot.get() == &field)
            setFieldSlot(slot, nullptr);
    };

    // Losing the condition field ends the grouping, so the generated fields go with it. The slot
    // is emptied directly, because setConditionField would bring the order formula up to date just
    // before it is dropped.
    if (getConditionField() == &field) {
        emptyIfItHas(m_conditionField);
        m_values.condition = 0;
        m_values.isHierarchical = false;
        m_values.customNameKind = CustomGroupNameKind::none;
        clearGeneratedFields();
    }
    // One field may fill several slots, so these are checked even if the condition field has just
    // been emptied.
    emptyIfItHas(m_parentIDField);
    emptyIfItHas(m_instanceIDField);

    // Attached options send this notice themselves, before they let a generated field go.
    if (!m_isAttached) {
        for (FieldUse* slot : {&m_groupNameField, &m_orderFormula, &m_groupNameFormula})
            emptyIfItHas(*slot);
    }
}

} // namespace zentyr
