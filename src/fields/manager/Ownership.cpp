// RDFieldManager: owning fields, and finding and making database fields, formulas and custom functions.
#include "fields/RDFieldManager.h"

#include "fields/FieldMessages.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FLFormulaInterface.h"
#include "formula/FormulaMessages.h"
#include "formula/syntax/ReservedWords.h"
#include "formula/text/RDCustomFunctionRepository.h"
#include "model/RDReportDefinition.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "support/collections/Collections.h"
#include "support/errors/ErrorChain.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>

namespace zentyr {
namespace {

// The destructor walks this list to announce and remove fields, and the trace walks it too, so a
// new kind must be entered here. Generations come before dimensions because a generation field is
// made with a pointer to its dimension field.
constexpr FieldKind closingOrder[] = {
    FieldKind::olapGridSummary, FieldKind::parameter,      FieldKind::summary,       FieldKind::runningTotal,
    FieldKind::specialVar,      FieldKind::groupName,      FieldKind::database,      FieldKind::formula,
    FieldKind::customFunction,  FieldKind::olapGeneration, FieldKind::olapDimension, FieldKind::sqlExpression,
};

/// Where the generated formulas begin: they stand after all others.
std::vector<RDFieldDefinition*>::iterator generatedFormulas(std::vector<RDFieldDefinition*>& formulas)
{
    // Walks back from the end while the formulas are generated. For A, B, G1, G2 with two
    // generated ones it stops at G1; with none generated it gives the end. This relies on the
    // generated formulas standing together at the back.
    auto first = formulas.end();
    while (first != formulas.begin() && static_cast<const RDFormulaFieldDefinition*>(*std::prev(first))->isGenerated())
        --first;
    return first;
}

/// Older versions left formulas of this name behind.
constexpr std::wstring_view staleSelectionName = L"Record_Selection";

RDFormulaFieldDefinition& formulaOf(const FieldHold& entry)
{
    return static_cast<RDFormulaFieldDefinition&>(*entry);
}

/// The first entry of the index that does not come before the name.
template <typename Index>
auto placeOf(Index& index, std::wstring_view name)
{
    // The binary search is right only while the index is sorted by compareStringsNoCase. Among
    // equal names it gives the first place, so an entry inserted there goes in front of those
    // already present.
    return std::ranges::partition_point(
        index, [name](const FieldHold& entry) { return compareStringsNoCase(entry->getStoredName(), name) < 0; });
}

} // namespace

RDFieldManager::~RDFieldManager()
{
    // Set before anything is announced, as sendHint stays silent towards the host from here on.
    m_isClosing = true;
    // The lookups go before the fields. The formula index has a hold on each of its entries, which
    // would otherwise make those formulas show up as held in the trace below.
    m_linkedFieldUses.clear();
    m_formulaNameIndex.reset();
    m_databaseFieldsByName.clear();

    // Everybody hears while every field is still whole.
    for (const FieldKind kind : closingOrder) {
        // Watches are used in place of plain pointers because a listener may remove further fields
        // while the announcements run; a watch whose field is gone is skipped.
        for (const FieldWatch& field : watchFields(kind)) {
            if (field)
                field->announceRemoval();
        }
    }
    // Traced after the announcements, so that what is listed is what still has uses or holds once
    // everybody has been told to let go.
    if (isTracing())
        traceFieldsInUse();
    // The list is asked for again in every round, since removing one field may take others with
    // it. The loop ends because removeField takes the field out of the list.
    for (const FieldKind kind : closingOrder) {
        while (!fieldsOfKind(kind).empty())
            removeField(*fieldsOfKind(kind).back());
    }
}

void RDFieldManager::traceFieldsInUse() const
{
    // Indexed by the value of FieldKind, so the names follow the order of that enumeration and not
    // closingOrder.
    constexpr std::wstring_view kindNames[fieldKindCount] = {
        L"Database",  L"Formula",    L"Summary",      L"Special Variable", L"Group Name",     L"Parameter Field",
        L"Dimension", L"Generation", L"Grid Summary", L"RunningTotal",     L"SQL Expression", L"Custom Function",
    };
    const auto describe = [](const RDFieldDefinition& field) {
        const std::wstring uses = std::to_wstring(field.getUseCount());
        const std::wstring holds = std::to_wstring(field.getHoldCount());
        const std::wstring name = field.getFullName();
        if (!field.isParameterField() && !field.isDatabaseField() && !field.isFormulaFieldBase())
            return L" field has not been deleted: " + name + L"\nuse count = " + uses + L", hold count = " + holds;
        // A use outweighs a hold: with use count 2 and hold count 1 the text says in use, count =
        // 2, and leaves out the hold. The caller passes on just fields that are used or held, so
        // one that is not used must be held.
        return field.isUsed() ? L" field is in use: " + name + L", count = " + uses
                              : L" field is being held: " + name + L", count = " + holds;
    };

    CSTraceScope trace;
    for (const FieldKind kind : closingOrder) {
        const std::wstring kindName(kindNames[static_cast<std::size_t>(kind)]);
        for (const RDFieldDefinition* field : fieldsOfKind(kind)) {
            if (field->isUsedOrHeld())
                trace.logEvent(L"Closing fields", kindName, kindName + describe(*field));
        }
    }
}

void RDFieldManager::sendHint(FieldHint hint, RDFieldDefinition* field)
{
    if (getHost() && !m_isClosing)
        getHost()->onFieldHint(hint, field);
}

// Owning

RDFieldDefinition& RDFieldManager::adopt(std::unique_ptr<RDFieldDefinition> owned)
{
    // Taken before the pointer is moved into the map. The object stays where it is on the heap, so
    // the reference remains valid and its address can serve as the key.
    RDFieldDefinition& field = *owned;
    field.setOwner(this);
    m_ownedFields.emplace(&field, std::move(owned));
    std::vector<RDFieldDefinition*>& list = listOfKind(field.getFieldKind());
    const bool isOrdinaryFormula = field.getFieldKind() == FieldKind::formula &&
                                   !static_cast<const RDFormulaFieldDefinition&>(field).isGenerated();
    // An ordinary formula goes in front of the generated ones: adding B to A, G gives A, B, G. All
    // other fields, generated formulas included, go to the end.
    list.insert(isOrdinaryFormula ? generatedFormulas(list) : list.end(), &field);
    enterInLookups(field);
    return field;
}

void RDFieldManager::markAsGenerated(RDFormulaFieldDefinition& formula)
{
    // A formula that this manager does not own is left as it is, flag included.
    if (formula.m_isGenerated || !m_ownedFields.contains(&formula))
        return;
    // The flag and the move to the end belong together. generatedFormulas stops at the first
    // ordinary formula from the back, so a marked formula left in the middle would not be counted
    // among the generated ones. Marking A in A, B, G gives B, G, A.
    formula.m_isGenerated = true;
    std::vector<RDFieldDefinition*>& list = listOfKind(FieldKind::formula);
    std::erase(list, &formula);
    list.push_back(&formula);
}

// Hands the field over whole, after it has left the list of its kind and the lookups. A field that
// is not owned here, or has been taken already, gives nullptr.
std::unique_ptr<RDFieldDefinition> RDFieldManager::takeField(RDFieldDefinition& field)
{
    auto entry = m_ownedFields.extract(&field);
    if (!entry)
        return nullptr;
    std::erase(listOfKind(field.getFieldKind()), &field);
    removeFromLookups(field);
    return std::move(entry.mapped());
}

// The index counts places in the list without the field. In A, B, C, moving A to 1 gives B, A, C;
// moving it to 9 is cut to the end and gives B, C, A.
void RDFieldManager::moveFieldInKind(RDFieldDefinition& field, std::uint16_t index)
{
    std::vector<RDFieldDefinition*>& list = listOfKind(field.getFieldKind());
    const auto found = std::ranges::find(list, &field);
    if (found == list.end())
        return;
    list.erase(found);
    list.insert(list.begin() + std::min<std::ptrdiff_t>(index, std::ssize(list)), &field);
}

void RDFieldManager::removeField(RDFieldDefinition& field)
{
    // The field is out of the manager before anybody hears of it, but lives until the announcement
    // is over. A listener that asks for its removal again gets no second round, because takeField
    // then returns nullptr.
    if (const std::unique_ptr<RDFieldDefinition> taken = takeField(field))
        taken->announceRemoval();
}

bool RDFieldManager::removeUnusedRecordSelectionFormulas()
{
    bool isChanged = false;
    forEachField(FieldKind::formula, [&](RDFieldDefinition& formula) {
        // Saving a view-time selection makes a record selection of its own, which nothing wants afterwards.
        const bool isLeftOver =
            static_cast<RDFormulaFieldDefinition&>(formula).getKind() == FormulaKind::recordSelection &&
            !formula.isUsedOrHeld();
        // Two cases lead to removal. A formula of kind recordSelection must be neither used nor
        // held, whereas one with the stale name goes even if it is held, as long as it is not
        // used.
        if (isLeftOver || (!formula.isUsed() && formula.getStoredName() == staleSelectionName)) {
            removeField(formula);
            isChanged = true;
        }
        return true;
    });
    return isChanged;
}

void RDFieldManager::sortParameters()
{
    // Without the flag the parameters keep the order in which they were adopted or moved.
    if (!m_sortsParametersByName)
        return;
    std::ranges::sort(listOfKind(FieldKind::parameter), [](const RDFieldDefinition* a, const RDFieldDefinition* b) {
        return compareStrings(a->getStoredName(), b->getStoredName()) < 0;
    });
}

// The lookups by name

void RDFieldManager::enterInLookups(RDFieldDefinition& field)
{
    // Keys are in lower case, so Customer.Name and CUSTOMER.NAME share one entry. With two columns
    // of one name, the first to come keeps the entry, because try_emplace does not replace it.
    if (auto* column = objectCast<RDDatabaseFieldDefinition>(&field))
        m_databaseFieldsByName.try_emplace(toLower(column->getName()), column);

    // Formatting formulas stay out of the index. The others go in front of entries with an equal
    // name, so the newest comes first and the oldest last, an order that findFormulaField relies
    // on.
    const auto* formula = objectCast<RDFormulaFieldDefinition>(&field);
    if (formula && m_formulaNameIndex && formula->getKind() != FormulaKind::formatting)
        m_formulaNameIndex->emplace(placeOf(*m_formulaNameIndex, formula->getStoredName()), &field);
}

void RDFieldManager::removeFromLookups(const RDFieldDefinition& field)
{
    // Entries are searched by address and not by name, because onNameChanged calls this when the
    // field already has its new name and a search for that name would miss the old entry.
    if (field.isDatabaseField())
        std::erase_if(m_databaseFieldsByName, [&field](const auto& entry) { return entry.second == &field; });
    if (field.isFormulaField() && m_formulaNameIndex)
        std::erase_if(*m_formulaNameIndex, [&field](const FieldHold& entry) { return entry.get() == &field; });
}

void RDFieldManager::onNameChanged(RDFieldDefinition& field)
{
    // Nothing to do for kinds without a lookup, for formulas while no index is built, or for a
    // field that has not been adopted yet; adopt enters that one under the name it has by then.
    const bool isInLookups = field.isDatabaseField() || (field.isFormulaField() && m_formulaNameIndex);
    if (!isInLookups || !m_ownedFields.contains(&field))
        return;

    // The index may have the only hold.
    const FieldHold hold(field.getHoldCount() > 0 ? &field : nullptr);
    // The entry must be out before the field is entered again: with its new name it may stand in
    // the wrong place, and placeOf needs a sorted index.
    removeFromLookups(field);
    enterInLookups(field);
}

void RDFieldManager::buildFormulaNameIndex()
{
    if (m_formulaNameIndex)
        return;
    // The empty index must exist before the loop, since enterInLookups passes formulas by while
    // there is none.
    m_formulaNameIndex.emplace();
    for (RDFieldDefinition* formula : fieldsOfKind(FieldKind::formula))
        enterInLookups(*formula);
}

// Ends the holds that the index had on its formulas. From then on findFormulaField uses the search
// of the base class until the index is built again.
void RDFieldManager::dropFormulaNameIndex()
{
    // Out of the manager first: a formula that goes with its hold looks for itself in the index.
    const auto index = std::exchange(m_formulaNameIndex, std::nullopt);
}

void RDFieldManager::setNameCaching(bool caching)
{
    // Switching on just sets the flag. Switching off also makes every owned field forget its name,
    // so no name from the cached time stays behind.
    m_isNameCaching = caching;
    if (caching)
        return;
    for (const auto& [address, field] : m_ownedFields)
        field->forgetCachedName();
}

// For kinds other than database, ok does not mean found: the caller must test field for nullptr. A
// database name can fail with a status, and it can also make the field if the database knows the
// column.
Status RDFieldManager::findFieldByName(std::wstring_view name, RDFieldDefinition*& field)
{
    const FieldKind kind = kindOfName(name);
    if (kind != FieldKind::database) {
        // In names of these kinds the first character marks the kind and is not part of the stored
        // name.
        name.remove_prefix(1);
        field = kind == FieldKind::formula ? findFormulaField(name) : findByStoredName(kind, name);
        return Status::ok;
    }

    RDDatabaseFieldDefinition* column = nullptr;
    const Status status = findDatabaseField(name, column);
    field = column;
    return status;
}

// Database fields

RDDatabaseFieldDefinition* RDFieldManager::findDatabaseFieldByName(std::wstring_view qualifiedName) const
{
    // The name is put in lower case like the keys, and outer blanks are dropped. A miss is not
    // final, as the search of the base class follows.
    const auto entry = m_databaseFieldsByName.find(toLower(trim(qualifiedName)));
    return entry != m_databaseFieldsByName.end() ? entry->second
                                                 : RDFieldManagerInterface::findDatabaseFieldByName(qualifiedName);
}

Status RDFieldManager::findDatabaseField(std::wstring_view qualifiedName, RDDatabaseFieldDefinition*& field)
{
    // Fields that exist already win, so the database is asked just for names the manager does not
    // know.
    field = qualifiedName.empty() ? nullptr : findDatabaseFieldByName(qualifiedName);
    if (field)
        return Status::ok;

    DatabaseColumn column;
    FieldDatabase* database = qualifiedName.empty() ? nullptr : getDatabase();
    // An empty name or a missing database counts as a column not found, so the caller gets the
    // same notInDatabase error with the name in it. Other failures are reported as
    // makingDatabaseField, with the database's status passed along.
    const Status status = database ? database->findColumn(qualifiedName, column) : FieldError::columnNotFound;
    if (status == FieldError::columnNotFound)
        return reportError(FieldError::notInDatabase, qualifiedName);
    if (failed(status))
        return reportError(FieldError::makingDatabaseField, status);

    // Looks among the fields once more, because the database may return the column under another
    // qualified name than the one asked for, and that one may have a field already.
    field = &getDatabaseFieldForColumn(column);
    return Status::ok;
}

Status RDFieldManager::getDatabaseField(std::wstring_view fieldName, std::wstring_view tableName,
                                        RDDatabaseFieldDefinition*& field)
{
    // Blanks around the table name are dropped before the two parts are joined; blanks before the
    // field name would end up inside the joined name.
    const DatabaseColumn column{std::wstring(trim(tableName)), std::wstring(fieldName)};
    return findDatabaseField(column.qualifiedName(), field);
}

// Finds or makes the field without asking the database, so the caller answers for the column being
// real.
RDDatabaseFieldDefinition& RDFieldManager::getDatabaseFieldForColumn(const DatabaseColumn& column)
{
    const auto entry = m_databaseFieldsByName.find(toLower(column.qualifiedName()));
    if (entry != m_databaseFieldsByName.end())
        return *entry->second;
    return adoptField(std::make_unique<RDDatabaseFieldDefinition>(this, column));
}

// Formulas and custom functions

RDFormulaFieldDefinition* RDFieldManager::findFormulaField(std::wstring_view name) const
{
    if (!m_formulaNameIndex)
        return RDFieldManagerInterface::findFormulaField(name);

    // Among entries of one name the oldest is the last.
    RDFormulaFieldDefinition* found = nullptr;
    // Walks over the entries with an equal name, ignoring case. The first named formula ends the
    // search; if there is none, the last entry seen, the oldest, is the answer.
    auto entry = placeOf(*m_formulaNameIndex, name);
    for (; entry != m_formulaNameIndex->end() && equalsNoCase((*entry)->getStoredName(), name); ++entry) {
        found = &formulaOf(*entry);
        if (found->getKind() == FormulaKind::named)
            break;
    }
    return found;
}

// Just named formulas are shared by name. Any other role gets a new formula each time, even under
// a name in use, and a formula of another kind does not stand in the way of a new named one.
RDFormulaFieldDefinition& RDFieldManager::addFormulaField(std::wstring_view name, const FormulaRole& role)
{
    RDFormulaFieldDefinition* existing = role.kind == FormulaKind::named ? findFormulaField(name) : nullptr;
    if (existing && existing->getKind() == FormulaKind::named)
        return *existing;
    return adoptField(std::make_unique<RDFormulaFieldDefinition>(this, std::wstring(name), role));
}

// Does not check the name; checkCustomFunctionName does that and has to be asked beforehand.
RDCustomFunctionFieldDefinition& RDFieldManager::addCustomFunction(std::wstring_view name)
{
    if (RDCustomFunctionFieldDefinition* existing = findCustomFunction(name))
        return *existing;
    return adoptField(std::make_unique<RDCustomFunctionFieldDefinition>(this, std::wstring(name)));
}

// The first test that fails decides the error, so a name that is both in use and badly formed is
// reported as already existing.
Status RDFieldManager::checkCustomFunctionName(std::wstring_view name) const
{
    if (name.empty())
        return reportError(CustomFunctionError::emptyName);
    if (isFieldNameUsed(name, FieldKind::customFunction))
        return reportError(CustomFunctionError::alreadyExists);
    if (!isValidFormulaName(name))
        return reportError(CustomFunctionError::badName);
    if (isReservedWord(name))
        return reportError(CustomFunctionError::reservedName, name);
    // Variables are known to the formula interface, so without one this test is left out and the
    // name passes.
    if (FLFormulaInterface* host = getFormulaInterface(); host && host->variables().hasVariableNamed(name))
        return reportError(CustomFunctionError::variableName, name);
    return Status::ok;
}

Status RDFieldManager::refreshRepositoryCustomFunctions()
{
    const auto isLinked = [](const auto* function) { return function->getInfo().isLinkedToRepository(); };
    // With no linked function the repository is not called at all.
    if (std::ranges::none_of(fields<RDCustomFunctionFieldDefinition>(), isLinked))
        return Status::ok;
    bool changed = false;
    RETURN_IF_ERROR(RDCustomFunctionRepository::refreshLinkedCustomFunctions(*this, changed));
    // The report counts as modified only if the refresh succeeded and said that something changed.
    if (const RDReportDefinition* report = getReportDefinition(); changed && report)
        report->setModified();
    return Status::ok;
}

} // namespace zentyr
