/*
 * Ties a set of parameter values to a data source that is found lazily. getDataSource only looks
 * for an existing one and keeps what it holds, while prepareDataSource also compares the held one
 * with the present values and makes a new one if need be. Each change goes through setDataSource,
 * which registers the entry as a dependent and lets the document forget the pages of a data source
 * about to go. Both lookups can be re-entered through notices, so they share a flag that turns
 * nested calls into plain reads.
 */
#include "model/parameters/RDReportParametersEntry.h"

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "framework/Handles.h"
#include "parameters/DSReportParameters.h"
#include "records/GroupPath.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

ParameterDataSources* dataSourcesOf(RDReportDocument* document)
{
    return document ? document->savedData().getDataSources() : nullptr;
}

Status createDataSource(RDReportDocument* document, const DSDataSourceParameters& values,
                        RefPtr<ParameterDataSource>& dataSource)
{
    ParameterDataSources* dataSources = dataSourcesOf(document);
    // Without a document there is no data-source manager to make one.
    return dataSources ? dataSources->createDataSourceFor(values, dataSource) : reportError(Status::notSupported);
}

} // namespace

RDReportParametersEntry::RDReportParametersEntry(std::unique_ptr<DSReportParameters>&& parameters)
{
    setParameters(std::move(parameters));
}

RDReportParametersEntry::~RDReportParametersEntry()
{
    // Dependents hear of the end while the entry still has its values and data source. The pages
    // are named by both, so they are forgotten before the data source is dropped.
    notifyDependents(Notice::senderDestroyed);
    forgetPages();
    dropDataSource();
}

Status RDReportParametersEntry::createReportParametersEntry(RDReportDocument& document,
                                                            std::unique_ptr<RDReportParametersEntry>& entry,
                                                            bool prompt, bool storedProceduresOnly)
{
    entry.reset();
    std::unique_ptr<DSReportParameters> parameters;
    RETURN_IF_ERROR(DSReportParameters::create(document, parameters, prompt, storedProceduresOnly));
    entry = std::make_unique<RDReportParametersEntry>(std::move(parameters));
    return Status::ok;
}

std::unique_ptr<RDReportParametersEntry>
RDReportParametersEntry::createEntryForCopy(const DSReportParameters& parameters)
{
    return std::make_unique<RDReportParametersEntry>(std::make_unique<DSReportParameters>(parameters));
}

Status RDReportParametersEntry::createEntryWithRecord(const RDReportParametersEntry& original,
                                                      const std::function<void(DSDataSourceParameters&)>& change,
                                                      std::unique_ptr<RDReportParametersEntry>& entry)
{
    entry.reset();
    if (!original.ownValues())
        return Status::notSupported;
    DSDataSourceParameters values(*original.ownValues());
    change(values);
    RefPtr<ParameterDataSource> dataSource;
    RETURN_IF_ERROR(createDataSource(original.getDocument(), values, dataSource));

    auto parameters = std::make_unique<DSReportParameters>(*original.m_parameters);
    // Taken from the data source rather than from `values`, since making it may add to them, as
    // with the place of a group's records. With a differing set, prepareDataSource would later
    // find the two unequal and not leave the data source as it is.
    parameters->replaceSet(dataSource->getParameters());
    entry = std::make_unique<RDReportParametersEntry>(std::move(parameters));
    // The constructor has already searched by value and may hold another data source. This puts
    // the new one in its place, and the local RefPtr keeps it alive until then.
    entry->setDataSource(dataSource.get());
    return Status::ok;
}

Status RDReportParametersEntry::findOrCreateDrillEntry(RDReportParametersEntry& entry, const GroupPath& path,
                                                       RDReportParametersEntry*& found)
{
    found = nullptr;
    RDReportDocument* document = entry.getDocument();
    if (!document || !entry.ownValues())
        return reportError(Status::notSupported);
    // The group's own values are those of the entry with the path; the data source adds where the group's records lie.
    DSDataSourceParameters values(*entry.ownValues());
    values.setDrillDown(nullptr);
    values.setGroupPath(path);
    RDReportParametersRegistry& registry = document->getReportParametersRegistry();
    for (const std::unique_ptr<RDReportParametersEntry>& listed : registry.entries()) {
        const DSDataSourceParameters* theirs = listed->ownValues();
        // `values` has no drill-down data, so that part is left out of the comparison, while
        // isDrillDown demands that the listed entry has some. A plain entry with otherwise equal
        // values is thus not taken for the group's.
        if (listed->getDocument() == document && listed->isDrillDown() && theirs && theirs->getGroupPath() == path &&
            theirs->isEqual(values, {.drillDown = true})) {
            found = listed.get();
            return Status::ok;
        }
    }
    std::unique_ptr<RDReportParametersEntry> made;
    RETURN_IF_ERROR(createEntryWithRecord(
        entry,
        [&](DSDataSourceParameters& own) {
            own.setDrillDown(nullptr);
            own.setGroupPath(path);
        },
        made));
    found = &document->addReportParametersEntry(std::move(made));
    return Status::ok;
}

// The values

RDReportDocument* RDReportParametersEntry::getDocument() const
{
    return m_parameters ? m_parameters->getDocument() : nullptr;
}

bool RDReportParametersEntry::hasValues(const DSReportParameters& parameters) const
{
    return m_parameters && m_parameters->isEqual(parameters);
}

std::uint16_t RDReportParametersEntry::getId() const
{
    return m_parameters ? m_parameters->getId() : 0;
}

void RDReportParametersEntry::setId(std::uint16_t id)
{
    if (m_parameters)
        m_parameters->setId(id);
}

const DSDataSourceParameters* RDReportParametersEntry::ownValues() const
{
    // A document implies m_parameters, so the pointer needs no check of its own. Only the set of
    // the entry's own document is returned, not those of subreports.
    return getDocument() ? m_parameters->findSet(getDocument()) : nullptr;
}

void RDReportParametersEntry::setParameters(std::unique_ptr<DSReportParameters> parameters)
{
    // Dropped while the old values are still in place, because forgetPages reaches the document
    // through them. The search at the end makes no data source, so the entry may be left without
    // one.
    dropDataSource();
    m_parameters = std::move(parameters);
    getDataSource();
}

Status RDReportParametersEntry::replaceValues(const DSDataSourceParameters& values)
{
    if (!m_parameters)
        return Status::notSupported;
    m_parameters->replaceSet(values);
    // Only the set of the entry's own document decides: new values for a subreport leave that set
    // alone and so do not by themselves cost the entry its data source.
    if (m_dataSource && ownValues() && !m_dataSource->getParameters().isEqual(*ownValues()))
        dropDataSource();
    getDataSource();
    return Status::ok;
}

Status RDReportParametersEntry::promptForValues(bool prompt, bool storedProceduresOnly)
{
    // The held data source is not touched here, even if the answers differ from its values;
    // prepareDataSource makes that comparison.
    return m_parameters ? m_parameters->promptForValues(prompt, storedProceduresOnly) : Status::ok;
}

bool RDReportParametersEntry::isDrillDown() const
{
    return m_parameters && m_parameters->hasDrillDownFor(getDocument());
}

bool RDReportParametersEntry::hasOpenItems() const
{
    return m_parameters && m_parameters->hasAlerts();
}

// The data source

ParameterDataSource* RDReportParametersEntry::getDataSource() const
{
    ParameterDataSources* dataSources = dataSourcesOf(getDocument());
    // A nested call during the search skips this block and returns null. A search that finds
    // nothing is not remembered, so the next call searches again.
    if (!m_dataSource && !m_isResolving && dataSources && ownValues()) {
        // Which data source the values have is a fact about them; remembering it changes nothing.
        auto& self = const_cast<RDReportParametersEntry&>(*this);
        self.m_isResolving = true;
        const ScopeExit done([&] { self.m_isResolving = false; });
        self.setDataSource(dataSources->findDataSourceFor(*ownValues()));
    }
    return m_dataSource.get();
}

Status RDReportParametersEntry::prepareDataSource(ParameterDataSource*& dataSource)
{
    dataSource = nullptr;
    // While a search or creation is under way the values count as absent, so a nested call changes
    // nothing and gets whatever is held, perhaps null.
    const DSDataSourceParameters* values = m_isResolving ? nullptr : ownValues();
    if (values && m_dataSource && !m_dataSource->getParameters().isEqual(*values)) {
        // Say the data source was read with A and the entry now has B. In single mode the same
        // object is given B and kept; otherwise it is let go and the block below makes one for B.
        if (dataSourcesOf(getDocument())->isInSingleDataSourceMode())
            RETURN_IF_ERROR(m_dataSource->setParameters(*values));
        else
            dropDataSource();
    }
    if (values && !m_dataSource) {
        m_isResolving = true;
        const ScopeExit done([this] { m_isResolving = false; });
        RefPtr<ParameterDataSource> created;
        RETURN_IF_ERROR(createDataSource(getDocument(), *values, created));
        setDataSource(created.get());
    }
    dataSource = m_dataSource.get();
    return Status::ok;
}

void RDReportParametersEntry::setDataSource(ParameterDataSource* dataSource)
{
    // Without this, setting again a data source that the entry alone uses would forget its pages.
    if (dataSource == m_dataSource.get())
        return;
    if (m_dataSource) {
        m_dataSource->removeDependent(*this);
        // Asked before the reset, since the release may remove the data source and forgetPages
        // still needs the pointer. While others use it, the pages stay.
        if (m_dataSource->isAboutToGo())
            forgetPages();
    }
    m_dataSource.reset(dataSource);
    if (m_dataSource)
        m_dataSource->addDependent(*this);
}

bool RDReportParametersEntry::hasSavedData() const
{
    // The call also fills m_dataSource, which the second half then reads.
    return getDataSource() && m_dataSource->hasSavedData();
}

void RDReportParametersEntry::forgetPages() const
{
    if (RDReportDocument* document = getDocument())
        document->removeViewFormatEntry(m_dataSource.get(), m_parameters.get());
}

bool RDReportParametersEntry::isEqual(const CSObject& other) const
{
    const auto* entry = objectCast<RDReportParametersEntry>(&other);
    // An entry without values equals only itself; an object of another class gives null here and
    // so false.
    if (!entry || !m_parameters || !entry->m_parameters)
        return entry == this;
    return m_parameters->isEqual(*entry->m_parameters) && getDataSource() == entry->getDataSource();
}

void RDReportParametersEntry::onDependencyChanged(CSObject& sender, Notice notice, NoticeData)
{
    // A notice from a data source that the entry no longer holds is ignored. The pages go first,
    // while m_dataSource still names the one they belong to.
    if (notice == Notice::senderDestroyed && &sender == m_dataSource.get()) {
        forgetPages();
        dropDataSource();
    }
}

} // namespace zentyr
