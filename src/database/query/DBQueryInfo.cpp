/*
 * Builds one query of the engine from report fields, links, groups and a selection, runs it and
 * hands the rows to a reader. Creation comes first: it opens the connections, passes the
 * remembered parameter values and makes the query object that the later calls share, and without
 * that object they fail with notSupported or, when executing, with openingRowset. Report fields
 * are resolved to engine fields by the database definition before the query receives them.
 * Execution starts the query, polls until it is done or the user stops it, and only then gives the
 * rowset away.
 */
#include "database/query/DBQueryInfo.h"

#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/engine/EngineErrors.h"
#include "database/query/DSRowsetReader.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"

namespace zentyr {
namespace {

// The engine's own error becomes the cause beneath a general code. When both are the same code it
// is returned alone, so that it does not appear twice in the chain.
Status reportExecutionFailure(HRESULT result)
{
    const Status cause = getComErrorDescription(result);
    const Status code =
        result == QEResult::columnsMissing ? DatabaseError::fieldsMissing : DatabaseError::openingRowset;
    return cause == code ? code : reportError(code, cause);
}

} // namespace

// Building

Status DBQueryInfo::create(bool suppressesLogonPrompt)
{
    // The former query is dropped at once, so that a failure before the new one exists leaves none
    // behind for the later calls to use by mistake.
    m_query.reset();
    m_selectsNothing = false;
    ComPtr<IQueryEngine> engine;
    bool changed = false;
    // Opening may alter the report's connections, and the report then counts as modified.
    RETURN_IF_ERROR(m_database.openConnections({.suppressPrompt = suppressesLogonPrompt}, &changed));
    if (changed)
        m_database.getReportDefinition().setModified();
    // The tables' parameters take the values last given, unless the query gives others.
    RETURN_IF_ERROR(m_database.passRememberedValues());
    RETURN_IF_ERROR(m_database.getQueryEngineSession(engine));
    RETURN_IF_ERROR(getComErrorDescription(engine->createQuery(m_query.put())));
    return applyOptions();
}

/// A limit of the run's own, or else the user's.
std::uint32_t DBQueryInfo::maximumRows() const
{
    const std::uint32_t limit = m_database.getPollCallback().getLimits().fromDatabase;
    // A limit of 0 means that the run sets none. A negative user option becomes 0 before the
    // conversion, as -1 would otherwise turn into 4294967295 rows.
    return limit != 0 ? limit : static_cast<std::uint32_t>(std::max(getDatabaseOptions().maxRecordsToRead, 0));
}

Status DBQueryInfo::applyOptions()
{
    const RDReportOptions& report = m_database.getReportDefinition().options();
    // A clause that is not marked as edited gives an empty text, even if an edited text is still
    // stored for it.
    const auto edited = [this](QueryOptions::Clause which) {
        const EditedClause& clause = m_database.queryOptions().clauses[which];
        return clause.isEdited ? std::wstring_view(clause.editedText) : std::wstring_view();
    };
    return getComErrorDescription(m_query->setOptions({
        // Texts are compared, ordered and grouped by the report's own comparison, so that records arrive in the order
        // its groups take them; the server's case option only says what the server itself does.
        .ignoreCase = m_database.getReportDefinition().isCaseInsensitiveCompare(),
        .nullsReadAsDefaults = report.convertNullFieldToDefault,
        .asynchronous =
            report.performQueriesAsynchronously && m_database.getCapability(Capability::executeAsynchronously),
        .maximumRows = maximumRows(),
        .fromClause = edited(QueryOptions::from),
        .whereClause = edited(QueryOptions::where),
        .orderByClause = edited(QueryOptions::orderBy),
    }));
}

// The common path of the calls that add a field: check that there is a query, resolve the report
// field, and let `add` pass the engine field on. `object` keeps the field referenced until `add`
// has returned.
template <typename Add>
Status DBQueryInfo::addField(const RDFieldDefinition& field, Add add)
{
    if (!m_query)
        return reportError(Status::notSupported);
    ComPtr<IQEField> object;
    RETURN_IF_ERROR(m_database.resolveField(field, object));
    return getComErrorDescription(add(object.get()));
}

Status DBQueryInfo::addResultField(const RDFieldDefinition& field)
{
    return addField(field, [&](IQEField* object) { return m_query->addResultField(object); });
}

Status DBQueryInfo::addSortField(const RDFieldDefinition& field, QESortDirection direction)
{
    return addField(field, [&](IQEField* object) { return m_query->addSortField(object, direction); });
}

Status DBQueryInfo::addGroupByField(const RDFieldDefinition& field)
{
    return addField(field, [&](IQEField* object) { return m_query->addGroupField(object); });
}

Status DBQueryInfo::addUsedField(const RDFieldDefinition& field)
{
    return addField(field, [&](IQEField* object) { return m_query->addUsedField(object); });
}

Status DBQueryInfo::addLink(const QELinkRef& link)
{
    return m_query ? getComErrorDescription(m_query->addLink(link.get())) : reportError(Status::notSupported);
}

Status DBQueryInfo::addGroup(const ServerGroup& group)
{
    ComPtr<IQEField> ranking;
    if (group.rankedBy)
        RETURN_IF_ERROR(m_database.resolveField(*group.rankedBy, ranking));
    // Groups can be ranked only by a summary. A ranking field that is not one is refused below,
    // while a group without a ranking goes on with a null summary.
    const ComPtr<IQESummary> summary = ranking.as<IQESummary>();
    if (!group.conditionField || (ranking && !summary))
        return reportError(Status::notSupported);
    return addField(*group.conditionField, [&](IQEField* object) {
        return m_query->addGroup({object, summary.get(), group.direction, group.groupsToKeep});
    });
}

Status DBQueryInfo::setSelection(IQEFilter* filter)
{
    return m_query ? getComErrorDescription(m_query->setSelection(filter)) : reportError(Status::notSupported);
}

Status DBQueryInfo::setSelectDistinct(bool distinct)
{
    if (!m_query)
        return reportError(Status::notSupported);
    m_query->setDistinct(distinct);
    return Status::ok;
}

Status DBQueryInfo::setParameterValues(std::wstring_view name, const VARIANT& value)
{
    if (!m_query)
        return reportError(Status::notSupported);
    // Several parameters may share one name, and each gets the value. A name that matches none is
    // no error.
    for (IQEParameter* parameter : m_database.findParametersByName(name))
        RETURN_IF_ERROR(getComErrorDescription(m_query->setParameterValue(parameter, value)));
    return Status::ok;
}

Status DBQueryInfo::getSqlText(std::vector<std::wstring>& statements) const
{
    if (!m_query)
        return reportError(Status::notSupported);
    std::span<const wchar_t* const> texts;
    RETURN_IF_ERROR(getComErrorDescription(m_query->getSqlText(texts)));
    // The statements are added behind those already in the list, and the engine's texts are copied
    // into strings of their own.
    statements.insert(statements.end(), texts.begin(), texts.end());
    return Status::ok;
}

// Executing

Status DBQueryInfo::execute(DSRowsetReader& reader)
{
    if (!m_query)
        return reportError(DatabaseError::openingRowset, reportError(Status::notSupported));
    if (getQueryEngineDumps().queryInfo)
        ignoreStatus(getComErrorDescription(m_query->saveXml(getDumpPath(L"qequeryinfo.xml"))));

    // A stop asked for during an earlier run would otherwise cancel this one at its first poll.
    m_database.getPollCallback().clearStopRequest();
    ComPtr<IQERowset> rowset;
    RETURN_IF_ERROR(start(rowset));
    RETURN_IF_ERROR(waitFor(*rowset));

    // The dump reads the rows. If it fails they may be gone, so the query is then run again.
    if (getQueryEngineDumps().rowset && FAILED(rowset->saveXml(getDumpPath(L"qerowset.xml")))) {
        RETURN_IF_ERROR(start(rowset));
        RETURN_IF_ERROR(waitFor(*rowset));
    }
    // The reader receives the rowset only after execution has ended, and owns this reference from
    // here on.
    reader.setRowset(std::move(rowset));
    return Status::ok;
}

Status DBQueryInfo::start(ComPtr<IQERowset>& rowset)
{
    HRESULT result = m_query->execute(rowset.put());
    // A refused logon gets one more chance after the connections are reopened. If the second try
    // is refused as well, it is reported like any other failure.
    if (result == QEResult::logonFailed) {
        if (const Status reopened = m_database.openConnections(); failed(reopened))
            return reportError(DatabaseError::openingRowset, reopened);
        result = m_query->execute(rowset.put());
    }
    return FAILED(result) ? reportExecutionFailure(result) : Status::ok;
}

Status DBQueryInfo::waitFor(IQERowset& rowset)
{
    QEPollCallback& callback = m_database.getPollCallback();
    // The polling is a method of its own so that its several returns all come back here and the
    // waiting flag is cleared whatever the outcome.
    callback.setWaiting(true);
    const Status status = pollUntilDone(rowset);
    callback.setWaiting(false);
    return status;
}

Status DBQueryInfo::pollUntilDone(IQERowset& rowset)
{
    for (;;) {
        bool isExecuting = false;
        if (const HRESULT result = rowset.isExecuting(isExecuting); FAILED(result))
            return reportExecutionFailure(result);
        // A query that ran synchronously is already done at the first question and returns without
        // a single poll.
        if (!isExecuting)
            return Status::ok;
        if (m_database.getPollCallback().poll()) {
            // The engine is told to stop before the cancellation is reported, so that the query
            // does not run on with nobody waiting for it.
            rowset.cancel();
            return reportError(Status::userCancelled);
        }
    }
}

} // namespace zentyr
