// Which parameters need a value before the report reads its records, keeping the value sets in line with the report's
// parameters, and asking the user for all the missing values at once.

#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "parameters/DSReportParameters.h"
#include "parameters/ParameterMessages.h"
#include "parameters/ParameterPrompting.h"
#include "parameters/ParameterValuesPrompt.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <map>
#include <set>

namespace zentyr {

namespace {

bool isStoredProcedureKind(const RDPromptingVarFieldDefinition& parameter)
{
    const ParameterType type = parameter.getParameterType();
    return type == ParameterType::storedProcedure || type == ParameterType::command;
}

bool isGroupedBoolean(const RDPromptingVarFieldDefinition& parameter)
{
    return parameter.getValueType() == ValueType::boolean && parameter.options().isPlacedInGroup;
}

/// A value set that a host filled for a parameter before the report used it: it waits for the run that uses it.
bool isHeldForLater(const DSPromptingVarValue& values)
{
    const RDPromptingVarFieldDefinition* parameter = values.getPromptingVarField();
    return values.isHeldForUse() && values.areValuesSet() && parameter && parameter->getUseCount() == 0 &&
           parameter->allowsRangeValues() == values.isRange();
}

/// The links of the subreport object that shows the document in its parent; null for a main report or none.
const RDPromptingVarLinkObject* linksOf(const RDReportDocument& document)
{
    const RDReportDocument* parent = document.getParentDocument();
    const RDReportDefinition* containing = parent ? parent->getReportDefinition() : nullptr;
    return containing ? containing->getSubreportLinks(document) : nullptr;
}

/// The numbers of a subreport's parameters that its links fill from the main report; none for a main report.
Status findLinkedParameters(RDReportDocument* document, bool skipLinked, std::set<std::uint16_t>& linked)
{
    linked.clear();
    if (!skipLinked || !document || !document->isSubdocument())
        return Status::ok;
    const RDPromptingVarLinkObject* links = linksOf(*document);
    if (!links)
        return Status::ok;
    for (const auto& link : links->items()) {
        if (link->getLinkParameter() && link->getMainField())
            linked.insert(link->getLinkParameter()->getNumber());
    }
    return Status::ok;
}

/// The parameters that the document asks values for: those in use, and those of the database.
std::vector<RDPromptingVarFieldDefinition*> askedForParameters(const RDReportDocument* document)
{
    std::vector<RDPromptingVarFieldDefinition*> parameters;
    const RDFieldManager* fields = document ? document->getFieldManager() : nullptr;
    if (!fields)
        return parameters;
    const std::size_t count = fields->getNumberOfPromptingVarFields(ParameterFilter::usedOrOfDatabase);
    for (std::size_t position = 0; position < count; ++position)
        if (RDPromptingVarFieldDefinition* parameter =
                fields->getNthPromptingVarField(position, ParameterFilter::usedOrOfDatabase))
            parameters.push_back(parameter);
    return parameters;
}

/// The values that the document's database keeps for a stored procedure's parameter; null for any other parameter.
const DSPromptingVarValue* databaseValuesOf(const RDReportDocument* document,
                                            const RDPromptingVarFieldDefinition& parameter)
{
    if (parameter.getParameterType() != ParameterType::storedProcedure || !document)
        return nullptr;
    const RDReportDefinition* definition = document->getReportDefinition();
    const DBDatabaseDefinition* database = definition ? definition->getDatabaseDefinition() : nullptr;
    return database ? database->findRememberedValueByFieldId(parameter.getNumber()) : nullptr;
}

/// The values kept by the database, in place of those that the set had.
void takeDatabaseValues(DSPromptingVarValue& values, const DSPromptingVarValue& kept)
{
    values.clearValues();
    if (kept.isNullValue()) {
        values.setDiscreteValue(nullptr);
        return;
    }
    for (std::size_t index = 0; index < kept.getNumberOfDiscreteValues(); ++index)
        values.addDiscreteValue(kept.getDiscreteValue(index));
    for (std::size_t index = 0; index < kept.getNumberOfRanges(); ++index) {
        const ParameterRange range = kept.getRange(index);
        const void* start = nullptr;
        const void* end = nullptr;
        // A bound that was not given is a null value; a cached value cannot fail.
        if (range.start)
            ignoreStatus(range.start->getValue(start));
        if (range.end)
            ignoreStatus(range.end->getValue(end));
        ignoreStatus(values.addRange(start, end, range.flags));
    }
}

/// The value set of a parameter of that document's number in another answer to the report's questions.
const DSPromptingVarValue* findInSource(const DSReportParameters* source, const RDReportDocument* document,
                                        std::uint16_t number)
{
    const DSDataSourceParameters* set = source ? source->findSet(document) : nullptr;
    return set ? set->findPromptingVarValue(number) : nullptr;
}

} // namespace

// One value set

bool DSPromptingVarValue::isComplete(bool requireValue) const
{
    const RDPromptingVarFieldDefinition* parameter = getPromptingVarField();
    if (!parameter)
        return false;
    if (parameter->getUseCount() == 0 && !isStoredProcedureKind(*parameter))
        return false;
    if (requireValue) {
        const bool hasValue = getNumberOfDiscreteValues() > 0 || getNumberOfRanges() > 0;
        if (!hasValue && !(parameter->allowsNull() && areValuesSet()))
            return false;
    }
    // Values kept as discrete values for a parameter that now takes ranges, or the reverse, do not serve.
    return parameter->allowsRangeValues() == isRange();
}

// One document's set

Status DSDataSourceParameters::collectPromptingVarValues(bool requireValue, bool skipLinked,
                                                         std::vector<DSPromptingVarValue*>* prompts,
                                                         const DSReportParameters* source)
{
    std::set<std::uint16_t> linked;
    RETURN_IF_ERROR(findLinkedParameters(m_document, skipLinked, linked));
    const auto isLinked = [&linked](const RDPromptingVarFieldDefinition* parameter) {
        return parameter && linked.contains(parameter->getNumber());
    };

    // Sets of parameters that left the report, that changed their kind, or that a link now fills.
    for (std::size_t index = m_valueSets.size(); index-- > 0;) {
        const DSPromptingVarValue& values = *m_valueSets[index];
        if ((!values.isComplete(false) && !isHeldForLater(values)) || isLinked(values.getPromptingVarField()))
            m_valueSets.erase(m_valueSets.begin() + static_cast<std::ptrdiff_t>(index));
    }

    const std::vector<RDPromptingVarFieldDefinition*> parameters = askedForParameters(m_document);

    // A group of Boolean parameters is asked for as a whole when one of its members needs a value.
    std::map<std::uint16_t, bool> groupNeedsValue;
    for (RDPromptingVarFieldDefinition* parameter : parameters) {
        if (!isGroupedBoolean(*parameter))
            continue;
        bool& needs = groupNeedsValue[parameter->options().groupNumber];
        const DSPromptingVarValue* values = findPromptingVarValue(parameter->getNumber());
        needs = needs || !values || (!values->isComplete(requireValue) && !values->areValuesSet());
    }

    const auto addPrompt = [prompts](DSPromptingVarValue& values) {
        if (prompts)
            prompts->push_back(&values);
    };
    for (RDPromptingVarFieldDefinition* parameter : parameters) {
        const std::uint16_t number = parameter->getNumber();
        const DSPromptingVarValue* fromSource = findInSource(source, m_document, number);
        DSPromptingVarValue* values = findPromptingVarValue(number);
        // A stored procedure's values that the database keeps stand for the parameter; a new set asks nothing.
        if (const DSPromptingVarValue* kept = databaseValuesOf(m_document, *parameter)) {
            if (!values) {
                m_valueSets.push_back(std::make_unique<DSPromptingVarValue>(*kept));
                continue;
            }
            takeDatabaseValues(*values, *kept);
        }
        if (!values) {
            if (isLinked(parameter))
                continue;
            auto made = fromSource ? std::make_unique<DSPromptingVarValue>(*fromSource)
                                   : std::make_unique<DSPromptingVarValue>(parameter);
            addPrompt(*m_valueSets.emplace_back(std::move(made)));
            continue;
        }
        const bool needsAnswer = !values->isComplete(requireValue) && !values->areValuesSet();
        if (isGroupedBoolean(*parameter)) {
            if (needsAnswer) {
                addPrompt(*values);
                continue;
            }
            if (fromSource)
                values->setDiscreteValue(fromSource->getDiscreteValue(0));
            if (groupNeedsValue[parameter->options().groupNumber])
                addPrompt(*values);
        } else if (needsAnswer) {
            addPrompt(*values);
        } else if (fromSource) {
            values->copyFrom(*fromSource);
        }
    }
    return Status::ok;
}

bool DSDataSourceParameters::isComplete(bool requireValue, bool skipLinked) const
{
    std::set<std::uint16_t> linked;
    if (failed(findLinkedParameters(m_document, skipLinked, linked)))
        return false;
    const std::size_t asked = askedForParameters(m_document).size();
    const std::size_t counted = countValues(ValueFilter::usedOrOfDatabase);
    if (linked.size() > asked || asked - linked.size() != counted)
        return false;
    for (std::size_t position = 0; position < counted; ++position) {
        const DSPromptingVarValue* values = nthValue(position, ValueFilter::usedOrOfDatabase);
        if (!values || !values->isComplete(requireValue))
            return false;
    }
    return std::ranges::all_of(m_valueSets, [](const std::unique_ptr<DSPromptingVarValue>& values) {
        const RDPromptingVarFieldDefinition* parameter = values->getPromptingVarField();
        return parameter && (parameter->getUseCount() > 0 || isHeldForLater(*values));
    });
}

Status DSDataSourceParameters::linkedStoredProcedureValues(ValueSets& values,
                                                           const DSReportParameters& reportParameters,
                                                           bool useDefaults) const
{
    if (!m_document)
        return Status::ok;
    const DSDataSourceParameters* mainSet = reportParameters.findSet(&m_document->getMainDocument());
    const RDPromptingVarLinkObject* links = linksOf(*m_document);
    // Without a main report's set or any link, nothing is filled from the main report.
    if (!mainSet || !links)
        return Status::ok;
    for (RDPromptingVarFieldDefinition* parameter : askedForParameters(m_document)) {
        const RDPromptingVarLinkItem* link = links->findByParameter(*parameter);
        if (!link || parameter->getParameterType() != ParameterType::storedProcedure)
            continue;
        // A value of the main report's parameter is known before any record is read; a field's is not, and the link
        // parameter's default stands for it where defaults may.
        const auto* mainParameter = dynamic_cast<const RDPromptingVarFieldDefinition*>(link->getMainField());
        if (!mainParameter && !useDefaults)
            continue;
        if (const DSPromptingVarValue* given =
                mainParameter ? mainSet->findPromptingVarValue(mainParameter->getNumber()) : nullptr) {
            auto copy = std::make_unique<DSPromptingVarValue>(*given);
            copy->setPromptingVarField(parameter);
            values.push_back(std::move(copy));
        } else if (useDefaults) {
            const auto& defaults = parameter->options().defaultValues;
            values.push_back(defaults.empty()
                                 ? std::make_unique<DSPromptingVarValue>(parameter)
                                 : std::make_unique<DSPromptingVarValue>(parameter, defaults.front().value.get()));
        }
    }
    return Status::ok;
}

// The whole report

bool DSReportParameters::isComplete(bool requireValue) const
{
    if (!m_document)
        return false;
    RDReportDocument& main = m_document->getMainDocument();
    const std::vector<RDReportDocument*> documents = main.getDocumentTree();
    if (m_sets.size() != documents.size())
        return false;
    // A subreport that runs as a report of its own has no main report to fill its linked parameters.
    const bool skipLinked = m_document->getParentDocument() == nullptr;
    return std::ranges::all_of(documents, [&](const RDReportDocument* document) {
        const DSDataSourceParameters* set = findSet(document);
        return set && set->isComplete(requireValue, skipLinked);
    });
}

Status DSReportParameters::promptForValues(bool prompt, bool storedProceduresOnly, const DSReportParameters* source,
                                           RDReportDocument* onlyFor)
{
    if (!m_document)
        return Status::ok;
    RDReportDocument& main = m_document->getMainDocument();
    const std::vector<RDReportDocument*> documents = main.getDocumentTree();

    // Sets of documents that have left the report go; each document that has none gets one.
    std::erase_if(m_sets, [&documents](const std::unique_ptr<DSDataSourceParameters>& set) {
        return std::ranges::find(documents, set->getDocument()) == documents.end();
    });
    for (RDReportDocument* document : documents)
        if (!findSet(document))
            m_sets.push_back(std::make_unique<DSDataSourceParameters>(document));

    // Prompting for one subreport alone also asks for the parameters that its links would fill.
    const bool skipLinked = (onlyFor ? onlyFor : m_document)->getParentDocument() == nullptr;
    std::vector<DSPromptingVarValue*> list;
    for (const std::unique_ptr<DSDataSourceParameters>& set : m_sets) {
        if (onlyFor && set->getDocument() != onlyFor)
            continue;
        RETURN_IF_ERROR(set->collectPromptingVarValues(prompt, skipLinked, &list, nullptr));
    }
    if (list.empty() || !prompt)
        return Status::ok;

    bool needsDialog = false;
    for (std::size_t index = list.size(); index-- > 0;) {
        DSPromptingVarValue& values = *list[index];
        const RDPromptingVarFieldDefinition* parameter = values.getPromptingVarField();
        if (!parameter)
            continue;
        needsDialog = needsDialog || parameter->getVendorType() != selfPromptingVendor;
        if (storedProceduresOnly && !isStoredProcedureKind(*parameter)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        if (isStoredProcedureKind(*parameter) && parameter->allowsNull() && parameter->getNumberOfDefaultValues() == 0)
            values.setDiscreteValue(nullptr);
    }
    if (!needsDialog || list.empty())
        return Status::ok;

    const Status answered = askForParameterValues(nullptr, onlyFor ? *onlyFor : main, list, source);
    // A dialog that could not be shown asked nothing: the run fails with its reason, and the sets wait for a prompt.
    if (failed(answered) && answered != Status::userCancelled)
        return answered;
    // Shown is answered: a cancelled set is not asked for again until its values are cleared.
    for (DSPromptingVarValue* values : list)
        values->setValuesSet(true);
    // The cancel starts a chain of its own: an error that a callee got over before the prompt is no cause of it.
    return succeeded(answered) ? Status::ok : reportError(Status::userCancelled);
}

void DSReportParameters::forgetUnansweredPrompts()
{
    // The dialog's OK gives every report parameter a value, so a marked set without one was cancelled. A stored
    // procedure's parameter that may be null is the exception: no value is its null value, which is an answer.
    const auto isUnanswered = [](const DSPromptingVarValue& values) {
        const RDPromptingVarFieldDefinition* parameter = values.getPromptingVarField();
        if (!parameter || values.getNumberOfDiscreteValues() > 0 || values.getNumberOfRanges() > 0)
            return false;
        return !(isStoredProcedureKind(*parameter) && parameter->allowsNull());
    };
    for (const std::unique_ptr<DSDataSourceParameters>& set : m_sets)
        for (const std::unique_ptr<DSPromptingVarValue>& values : set->valueSets())
            if (values->areValuesSet() && isUnanswered(*values))
                values->setValuesSet(false);
}

Status DSReportParameters::requireGivenValues()
{
    RETURN_IF_ERROR(promptForValues(false, false));
    if (!m_document)
        return Status::ok;
    const bool skipLinked = m_document->getParentDocument() == nullptr;
    for (const std::unique_ptr<DSDataSourceParameters>& set : m_sets) {
        std::vector<DSPromptingVarValue*> unanswered;
        RETURN_IF_ERROR(set->collectPromptingVarValues(true, skipLinked, &unanswered, nullptr));
        for (const DSPromptingVarValue* values : unanswered) {
            const RDPromptingVarFieldDefinition* parameter = values->getPromptingVarField();
            // As the prompt would have it: a parameter that asks for itself, and a stored procedure's that may be
            // null and offers no value, need nothing; a grouped Boolean is listed with its group.
            if (!parameter || parameter->getVendorType() == selfPromptingVendor || values->isComplete(true))
                continue;
            if (isStoredProcedureKind(*parameter) && parameter->allowsNull() &&
                parameter->getNumberOfDefaultValues() == 0)
                continue;
            return reportError(ParameterError::valueMissing, parameter->getStoredName());
        }
    }
    return Status::ok;
}

// The dialog

Status askForParameterValues(HWND owner, RDReportDocument& document, const std::vector<DSPromptingVarValue*>& list,
                             const DSReportParameters* source)
{
    if (source) {
        for (DSPromptingVarValue* values : list) {
            const RDPromptingVarFieldDefinition* parameter = values->getPromptingVarField();
            if (!parameter)
                continue;
            // The source's set of the parameter's own document.
            for (const std::unique_ptr<DSDataSourceParameters>& set : source->sets()) {
                const RDReportDocument* owner = set->getDocument();
                if (!owner || owner->getFieldManager() != parameter->getOwner())
                    continue;
                if (const DSPromptingVarValue* given = set->findPromptingVarValue(parameter->getNumber()))
                    values->copyFrom(*given);
                break;
            }
        }
    }

    // The dialog works on copies: a cancel leaves the sets as they were.
    std::vector<DSPromptingVarValue*> shown;
    std::vector<std::unique_ptr<DSPromptingVarValue>> copies;
    std::vector<DSPromptingVarValue*> asked;
    for (DSPromptingVarValue* values : list) {
        const RDPromptingVarFieldDefinition* parameter = values->getPromptingVarField();
        if (parameter && parameter->getVendorType() == selfPromptingVendor)
            continue;
        asked.push_back(copies.emplace_back(std::make_unique<DSPromptingVarValue>(*values)).get());
        shown.push_back(values);
    }
    ParameterValuesPrompt prompt(&document, asked);
    prompt.owner = owner;
    RETURN_IF_ERROR(promptUser(prompt));
    for (std::size_t index = 0; index < shown.size(); ++index)
        shown[index]->copyFrom(*copies[index]);
    return Status::ok;
}

} // namespace zentyr
