/*
 * Collects the parts of a query in one definition and turns that into SQL texts, a rowset or an
 * XML file. The add and set methods translate interface pointers into the engine's own terms,
 * links and filters, and most report failure as a result code. getSqlText, execute and saveXml
 * each plan the definition afresh, so a change made between two calls counts in the next one.
 */
#include "companions/queryengine/objects/Query.h"

#include "companions/queryengine/objects/Filter.h"
#include "companions/queryengine/objects/Link.h"
#include "companions/queryengine/objects/Rowset.h"
#include "companions/queryengine/session/XmlFile.h"
#include "companions/queryengine/sql/Planner.h"

namespace zentyr::qe {
namespace {

Term termOf(IQEField* field)
{
    return own<TermSource>(field).term();
}

void writeTerms(XmlFile& xml, std::wstring_view element, std::span<const Term> terms)
{
    // The first of a term's tables stands for it in the file, so a term needs at least one.
    for (const Term& term : terms)
        xml.leaf(element, {{L"table", term.tables.front()->alias()}, {L"name", term.column.name}}, term.expression);
}

} // namespace

HRESULT Query::setOptions(const QEQueryOptions& options)
{
    return guarded([&] {
        // The clauses are copied into strings of the query's own, as the caller's need not outlive
        // the call.
        m_definition.clauses = {std::wstring(options.fromClause), std::wstring(options.whereClause),
                                std::wstring(options.orderByClause)};
        m_definition.ignoreCase = options.ignoreCase;
        m_definition.nullsReadAsDefaults = options.nullsReadAsDefaults;
        m_asynchronous = options.asynchronous;
        m_maximumRows = options.maximumRows;
    });
}

HRESULT Query::addResultField(IQEField* field)
{
    return guarded([&] {
        // The terms and the fields must stay equal in length and order, because a rowset uses one
        // index for both. Reserving first means that the last step cannot run out of memory after
        // the term has been added.
        m_resultFields.reserve(m_resultFields.size() + 1);
        m_definition.results.push_back(termOf(field));
        m_resultFields.emplace_back(field);
    });
}

HRESULT Query::addSortField(IQEField* field, QESortDirection direction)
{
    return guarded([&] {
        // A second mention changes nothing, and some servers refuse it.
        Term term = termOf(field);
        // The term alone is compared, not the direction: after Amount ascending, Amount descending
        // is dropped and ascending holds.
        if (std::ranges::find(m_definition.sorts, term, &SortKey::term) == m_definition.sorts.end())
            m_definition.sorts.push_back({std::move(term), direction});
    });
}

HRESULT Query::addGroupField(IQEField* field)
{
    return guarded([&] {
        const Term term = termOf(field);
        // A summary is computed from the rows of a group, so it cannot decide which group a row
        // belongs to.
        if (term.isSummary())
            throw EngineError{E_INVALIDARG, L"Rows cannot be grouped by a summary."};
        addOnce(m_definition.groups, term);
    });
}

HRESULT Query::addUsedField(IQEField* field)
{
    return guarded([&] { addOnce(m_definition.used, termOf(field)); });
}

HRESULT Query::addLink(IQELink* link)
{
    return guarded([&] { addOnce(m_definition.links, &own<Link>(link)); });
}

HRESULT Query::addGroup(const QEGroup& group)
{
    // The definition takes just the fields of the group, as used ones; nothing is added to its
    // group terms.
    RETURN_IF_FAILED(addUsedField(group.field));
    return group.rankedBy ? addUsedField(group.rankedBy) : S_OK;
}

HRESULT Query::setSelection(IQEFilter* filter)
{
    // A null filter puts back the empty selection.
    return guarded([&] { m_definition.selection = filter ? own<Filter>(filter).selection : Selection{}; });
}

HRESULT Query::setParameterValue(IQEParameter* parameter, const VARIANT& value)
{
    // Of two values for one parameter the later holds.
    return guarded([&] { m_definition.parameterValues.emplace_back(&own<Parameter>(parameter), Variant(value)); });
}

HRESULT Query::getSqlText(std::span<const wchar_t* const>& statements)
{
    // Emptied before the work, so that a failure does not leave the caller with pointers into
    // texts that are cleared below.
    statements = {};
    return guarded([&] {
        m_sqlPointers.clear();
        m_sqlTexts.clear();
        for (const Plan::Source& source : planQuery(m_definition).sources) {
            // A data object has none.
            if (const std::wstring& text = source.request.statement.readableText(); !text.empty())
                m_sqlTexts.push_back(text);
        }
        // The pointers are taken once the list of texts is complete. While it grows it may move
        // its strings, and a short string keeps its characters inside itself, so an earlier
        // pointer could be left dangling.
        for (const std::wstring& text : m_sqlTexts)
            m_sqlPointers.push_back(text.c_str());
        statements = m_sqlPointers;
    });
}

HRESULT Query::execute(IQERowset** rowset)
{
    return handOut(rowset, [&] {
        auto made = makeComObject<Rowset>(planQuery(m_definition), m_resultFields, m_definition.results, m_maximumRows);
        // Starting comes before the handing out, so an error on the way to the first row fails
        // execute itself.
        made->start(m_asynchronous);
        return made;
    });
}

HRESULT Query::saveXml(std::wstring_view path)
{
    return guarded([&] {
        // Planning comes first, so a definition that cannot be planned fails before the file is
        // begun.
        const Plan plan = planQuery(m_definition);
        XmlFile xml(path, L"Query");
        writeTerms(xml, L"ResultField", m_definition.results);
        writeTerms(xml, L"GroupField", m_definition.groups);
        writeTerms(xml, L"UsedField", m_definition.used);
        // Each sort is written as a span of one term with its direction in the element's name, so
        // the order of the elements is the order of the sort keys.
        for (const auto& [term, direction] : m_definition.sorts)
            writeTerms(xml, direction == QESortDirection::ascending ? L"AscendingField" : L"DescendingField",
                       {&term, 1});
        for (const Plan::Source& source : plan.sources)
            xml.leaf(L"Statement", {}, source.request.statement.readableText());
        if (plan.finish)
            xml.leaf(L"EngineStatement", {}, plan.finish->statement.readableText());
        xml.finish();
    });
}

} // namespace zentyr::qe
