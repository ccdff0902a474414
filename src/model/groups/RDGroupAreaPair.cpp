/*
 * Joins a group's header, footer and options into one unit that is numbered, named and stored
 * together. The options do the grouping and generate the group name field and the order formula;
 * this class tells them which pair owns them and when they are attached. They watch the pair as
 * dependents, so its notices reach them, and through them the dependents of the group name field.
 * The longer names come from one method that joins title, field, condition and direction letter.
 * Undo snapshots hold the key, areas, flags, indent and tag, but not the options.
 */
#include "model/groups/RDGroupAreaPair.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/areas/AreaMessages.h"
#include "model/areas/LayoutStorage.h"
#include "support/options/DatabaseOptions.h"
#include "support/strings/StringTable.h"

namespace zentyr {
namespace {

// A direction outside the enumeration gives an empty text, and appendGroupingDescription then
// returns no description at all.
std::wstring letterOf(SortDirection direction)
{
    switch (direction) {
    case SortDirection::ascending: return loadString(AreaText::ascendingLetter);
    case SortDirection::descending: return loadString(AreaText::descendingLetter);
    case SortDirection::original: return loadString(AreaText::originalLetter);
    case SortDirection::specified: return loadString(AreaText::specifiedLetter);
    }
    return {};
}

std::wstring nameOf(const RDFieldDefinition* field, GroupingForm form)
{
    // A missing field still gets a text, so a group without a field keeps its description.
    if (!field)
        return loadString(AreaText::noGroupField);
    switch (form) {
    case GroupingForm::displayName: return field->getDisplayName();
    case GroupingForm::name: return field->getName();
    case GroupingForm::formulaForm: return field->getFormulaForm();
    }
    return {};
}

/// Only the period of a date and the rule of a Boolean are worth mentioning, and only where they apply.
std::wstring_view describedConditionOf(const RDGroupOptions& options)
{
    const RDFieldDefinition* field = options.getConditionField();
    const ValueType type = field ? field->getValueType() : ValueType::unknown;
    const SortDirection direction = options.getSortDirection();
    // A date sorted ascending passes, and one with specified groups does not. A Boolean passes in
    // original order alone. Without a field the type is unknown, so the result is empty.
    const bool applies = (type == ValueType::date && direction != SortDirection::specified) ||
                         (type == ValueType::boolean && direction == SortDirection::original);
    return applies ? getGroupConditionName(type, options.getGroupCondition()) : std::wstring_view();
}

} // namespace

// Once they have this pair as owner, the group's own options are among the dependents. On the
// notice they let go of their fields and forget the pair, so their destructor, which runs after
// this body, does not call back into it.
RDGroupAreaPair::~RDGroupAreaPair()
{
    // Already here, while the dependents can still ask for the group's options.
    notifyDependents(Notice::senderDestroyed);
}

void RDGroupAreaPair::setGroupNumber(std::uint16_t number)
{
    // The number must be in the key before setOwnerPair runs, because the options read it back
    // from the pair. Passing the same pair again is enough to rename the order formula: number 2
    // gives "Group #3 Order".
    m_key.groupNumber = number;
    getHeaderArea()->setGroupNumber(number);
    getFooterArea()->setGroupNumber(number);
    m_groupOptions.setOwnerPair(this);
}

// Options

void RDGroupAreaPair::setGroupOptions(const RDGroupOptions& options)
{
    m_groupOptions = options;
    // The assignment may have taken over the pair and number of the source, so the owner is set
    // again after it. Attaching then generates the fields, and the notice goes out last, when the
    // options are complete.
    m_groupOptions.setOwnerPair(this);
    m_groupOptions.setAttached(true);
    notifyDependents(Notice::groupOptionsChanged);
}

bool RDGroupAreaPair::matchesGroupOptions(const RDGroupOptions& options, bool ignoreSortDirection, bool fieldOnly) const
{
    // Fields are compared by address, so two groups without a field match here. With fieldOnly the
    // other flag has no effect.
    if (options.getConditionField() != m_groupOptions.getConditionField())
        return false;
    return fieldOnly || (options.getGroupCondition() == m_groupOptions.getGroupCondition() &&
                         (ignoreSortDirection || options.getSortDirection() == m_groupOptions.getSortDirection()));
}

// Refusal needs all the conditions at once: the option is on, the next level is a suppressed
// detail pair, and the document is more than one step deep. A group with another group inside it
// is therefore never refused, and depth 1 is still allowed where depth 2 is not.
bool RDGroupAreaPair::allowsDrillDown() const
{
    if (!getDatabaseOptions().preventDrillDownToSuppressedDetailArea)
        return true;
    const RDAreaPair* inner = m_report->getAreaPairAtLevel(getGroupLevel() + 1);
    if (!inner || inner->getKind() != AreaPairKind::detail || !inner->isSuppressed())
        return true;
    const RDReportDocument* document = m_report->getReportDocument();
    return !document || document->getDrillDownDepth() <= 1;
}

bool RDGroupAreaPair::isMultiColumn() const
{
    const ReportSettings& settings = m_report->settings();
    return settings.reportKind == ReportKind::multiColumn && settings.kindLayout.formatsGroupsInColumns;
}

// Fields

void RDGroupAreaPair::collectFieldReferences(FieldCollector& collector, bool includeSections) const
{
    m_groupOptions.collectFieldReferences(collector);
    RDAreaPair::collectFieldReferences(collector, includeSections);
}

void RDGroupAreaPair::collectGroupFieldDefinitions(std::vector<RDFieldDefinition*>& fields, bool fromAreas) const
{
    if (fromAreas)
        collectFieldDefinitions(fields);
    else
        std::ranges::copy(m_report->getFieldManager()->getSummariesOf(*this), std::back_inserter(fields));
}

bool RDGroupAreaPair::visitOrderFormula(const std::function<bool(RDFormulaFieldDefinition&)>& visit, bool wanted) const
{
    // For a plain ascending group without a selection or flagged cross-tab, takesPart is false:
    // wanted = false visits the formula, while wanted = true returns false without a visit.
    // Specified options that have no formula yet return true.
    const bool takesPart = m_groupOptions.usesOrderFormula();
    RDFormulaFieldDefinition* formula = m_groupOptions.getOrderFormula();
    return formula && takesPart == wanted ? visit(*formula) : takesPart;
}

// Names

std::wstring RDGroupAreaPair::getShortName() const
{
    return formatMessageText(AreaText::groupPairShort, getGroupLevel());
}

std::wstring RDGroupAreaPair::getLongName() const
{
    // The title is added outside the description, so it remains when the description comes back
    // empty. getGroupCaption passes the title in instead, and loses it in that case.
    return getGroupTitle() + appendGroupingDescription({}, GroupingForm::name);
}

std::wstring RDGroupAreaPair::getDisplayName() const
{
    return getGroupTitle() + appendGroupingDescription({}, GroupingForm::formulaForm);
}

std::wstring RDGroupAreaPair::getLongNameWithGrouping() const
{
    return getGroupTitle() + appendGroupingDescription({}, GroupingForm::displayName);
}

std::wstring RDGroupAreaPair::getGroupTitle() const
{
    return formatMessageText(AreaText::groupPair, getGroupLevel());
}

std::wstring RDGroupAreaPair::getGroupCaption() const
{
    const std::wstring title = formatMessageText(AreaText::groupCaption, getGroupLevel());
    return title.empty() ? title : appendGroupingDescription(title, GroupingForm::name);
}

std::wstring RDGroupAreaPair::appendGroupingDescription(std::wstring_view name, GroupingForm form) const
{
    const std::wstring letter = letterOf(m_groupOptions.getSortDirection());
    const std::wstring field = nameOf(m_groupOptions.getConditionField(), form);
    if (letter.empty() || field.empty())
        return {};

    const std::wstring_view condition = describedConditionOf(m_groupOptions);
    // The displayName form leaves the condition out even where one applies.
    if (form == GroupingForm::displayName || condition.empty())
        return formatMessageText(AreaText::grouping, name, field, letter);
    return formatMessageText(AreaText::groupingWithCondition, name, field, condition, letter);
}

// Stored forms

Status RDGroupAreaPair::writeKindItems(CSRecordStream& stream) const
{
    return stream.write(asWord(m_repeatsHeader), asWord(m_keepsTogether), m_indent);
}

Status RDGroupAreaPair::readKindItems(CSRecordStream& stream)
{
    // The order must match writeKindItems. The indent is last because it is the item that ifMore
    // makes optional.
    return stream.read(asWord(m_repeatsHeader), asWord(m_keepsTogether), ifMore(m_indent));
}

Status RDGroupAreaPair::writeKindRecords(CSRecordStream& stream) const
{
    return m_groupOptions.writeGroupRecords(stream);
}

Status RDGroupAreaPair::readKindRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(m_groupOptions.readGroupRecords(stream, this));
    // Attaching generates fields from the options, so it waits until they have been read in full.
    // After a failed read this step is not reached.
    m_groupOptions.setAttached(true);
    return Status::ok;
}

Status RDGroupAreaPair::loadLegacyKindPart(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    // This form has no indent, so m_indent keeps the value it had, which is 0 in a new pair.
    RETURN_IF_ERROR(archive.read(asShort(m_repeatsHeader), asShort(m_keepsTogether)));
    RETURN_IF_ERROR(m_groupOptions.serialize(archive));
    m_groupOptions.setAttached(true);
    return Status::ok;
}

Status RDGroupAreaPair::writeToArchive(CSArchive& archive) const
{
    // The class goes first because readCopy needs it to create the object. readFromArchive starts
    // at the key, so every later item must keep the same order in both methods.
    RETURN_IF_ERROR(archive.writeClass(getRuntimeClass()));
    RETURN_IF_ERROR(m_key.store(archive));
    RETURN_IF_ERROR(getHeaderArea()->writeToArchive(archive));
    RETURN_IF_ERROR(getFooterArea()->writeToArchive(archive));
    RETURN_IF_ERROR(archive.write(asShort(m_repeatsHeader), asShort(m_keepsTogether), m_indent));
    return getXmlTag().store(archive);
}

Status RDGroupAreaPair::readFromArchive(CSArchive& archive)
{
    RDAreaPairKey key;
    RETURN_IF_ERROR(key.load(archive));
    // The kind is tested on a local key, so a snapshot of another kind of pair leaves this one
    // unchanged.
    if (key.kind != AreaPairKind::group)
        return reportInvalidLayout();
    m_key = key;
    // The areas have to exist before the header and footer can be read into them.
    createAreas();
    RETURN_IF_ERROR(getHeaderArea()->readFromArchive(archive));
    RETURN_IF_ERROR(getFooterArea()->readFromArchive(archive));
    RETURN_IF_ERROR(archive.read(asShort(m_repeatsHeader), asShort(m_keepsTogether), m_indent));
    return getXmlTag().load(archive);
}

Status RDGroupAreaPair::writeCopy(CSFileBase& file) const
{
    return writeThroughArchive(file, [this](CSArchive& archive) { return writeToArchive(archive); });
}

Status RDGroupAreaPair::readCopy(CSFileBase& file, RDReportDefinition& report, std::unique_ptr<RDGroupAreaPair>& pair)
{
    // The caller's pointer is emptied first and filled last, so after any failure it is null and
    // never holds a half-read pair.
    pair.reset();
    CSArchive archive(file, ArchiveMode::load);
    std::unique_ptr<RDGroupAreaPair> loaded;
    RETURN_IF_ERROR(createArchivedClass(archive, loaded));
    // Creating the object from the archive gives it no report, so the report is set before the
    // areas are made and read.
    loaded->m_report = &report;
    RETURN_IF_ERROR(loaded->readFromArchive(archive));
    pair = std::move(loaded);
    return Status::ok;
}

} // namespace zentyr
