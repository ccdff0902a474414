/*
 * Keeps one set of values for each document of a report and finds them by document pointer. In a
 * file, a header record carries the id, the document reference, the number of sets and the report
 * flag; the records of the sets follow, then an end record. Reading goes in the same order and
 * checks the id with the document's registry before any set is read. Failures are marked with the
 * half, identity or sets, in which they happened.
 */
#include "parameters/DSReportParameters.h"

#include "parameters/ParameterMessages.h"
#include "parameters/StoredParameterValues.h"
#include "support/NotBuiltYet.h"
#include "support/errors/ErrorChain.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>
#include <ranges>

namespace zentyr {
namespace {

constexpr RecordType headerRecord{.tag = 59, .version = 0x0701, .width = LengthWidth::byte};
constexpr RecordType endRecord{.tag = 60, .version = 0x0701, .width = LengthWidth::none};

// A failure that already bears the place is passed on as it is. readIdentity reports
// storedIdentity itself, and would otherwise be marked twice.
Status markedAs(Status place, Status status)
{
    return failed(status) && status != place ? reportError(place, status) : status;
}

} // namespace

DSReportParameters::DSReportParameters(RDReportDocument* document)
    : m_document(document), m_id(document ? document->getReportParametersRegistry().allocateId() : noId)
{}

// Going through the main constructor gives the copy an id of its own from the same document's
// registry.
DSReportParameters::DSReportParameters(const DSReportParameters& other) : DSReportParameters(other.m_document)
{
    copyFrom(other);
}

DSReportParameters::~DSReportParameters()
{
    // Sent while the sets still exist, since members are destroyed after this body.
    notifyDependents(Notice::senderDestroyed);
}

Status DSReportParameters::create(RDReportDocument& document, std::unique_ptr<DSReportParameters>& parameters,
                                  bool prompt, bool storedProceduresOnly, const DSReportParameters* source)
{
    auto made = std::make_unique<DSReportParameters>(&document);
    const Status status = made->promptForValues(prompt, storedProceduresOnly, source);
    // A cancelled dialog is a failure here too: the caller gets null, and the sets marked as
    // answered go with the discarded object.
    parameters = succeeded(status) ? std::move(made) : nullptr;
    return status;
}

void DSReportParameters::copyFrom(const DSReportParameters& other)
{
    // The copies are complete before m_sets is replaced, so copying from itself works.
    Sets sets;
    for (const auto& set : other.m_sets)
        sets.push_back(std::make_unique<DSDataSourceParameters>(*set));
    m_document = other.m_document;
    m_sets = std::move(sets);
}

DSDataSourceParameters* DSReportParameters::findSet(const RDReportDocument* document) const
{
    const auto found = std::ranges::find(m_sets, document, &DSDataSourceParameters::getDocument);
    return found == m_sets.end() ? nullptr : found->get();
}

DSDataSourceParameters& DSReportParameters::replaceSet(const DSDataSourceParameters& set)
{
    // The given set may be the one about to be erased, so it is copied first and the test below
    // asks the copy for its document.
    auto copy = std::make_unique<DSDataSourceParameters>(set);
    std::erase_if(m_sets, [&](const auto& old) { return old->getDocument() == copy->getDocument(); });
    return *m_sets.emplace_back(std::move(copy));
}

bool DSReportParameters::hasDrillDownFor(const RDReportDocument* document) const
{
    const DSDataSourceParameters* set = findSet(document);
    return set && set->getDrillDown();
}

bool DSReportParameters::hasAlerts() const
{
    return std::ranges::any_of(m_sets, &DSDataSourceParameters::hasAlerts);
}

void DSReportParameters::markMainAlertFlag()
{
    DSDataSourceParameters* set = findSet(m_document);
    // A report that is itself a subdocument gets no mark, nor does one whose set is missing.
    if (set && m_document && !m_document->isSubdocument())
        set->markForAlerts();
}

bool DSReportParameters::isEqual(const CSObject& other) const
{
    const auto* parameters = objectCast<DSReportParameters>(&other);
    // Uses the cast pointer unchecked; the return below tests it before this can run.
    const auto hasEqualInOther = [&](const auto& set) {
        const DSDataSourceParameters* theirs = parameters->findSet(set->getDocument());
        return theirs && set->isEqual(*theirs);
    };
    // The order of the sets does not matter: equal counts and a match for each set are enough. Ids
    // are left out, so two answers with different ids can be equal.
    return parameters && parameters->m_reportFlag == m_reportFlag && parameters->m_document == m_document &&
           parameters->m_sets.size() == m_sets.size() && std::ranges::all_of(m_sets, hasEqualInOther);
}

// Stored forms. The header record stays open between the two halves of each direction.

Status DSReportParameters::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.beginRecord(headerRecord));
    const auto document = [&] { return writeDocumentReference(stream, m_document); };
    RETURN_IF_ERROR(markedAs(ParameterError::storedIdentity, stream.write(m_id, document)));
    return markedAs(ParameterError::storedSets, writeSets(stream));
}

Status DSReportParameters::writeSets(CSRecordStream& stream) const
{
    // The view is evaluated both for the count and for the loop, so the stored count matches the
    // sets that are written.
    auto sets =
        std::views::filter(m_sets, [&](const auto& set) { return canReferToDocument(stream, set->getDocument()); });
    RETURN_IF_ERROR(stream.writeCount<std::uint16_t>(std::ranges::distance(sets)));
    RETURN_IF_ERROR(stream.write(m_reportFlag));
    // Closes the header that writeRecords began; the sets are records of their own and come after
    // it.
    RETURN_IF_ERROR(stream.endRecord());
    for (const auto& set : sets)
        RETURN_IF_ERROR(set->writeRecords(stream));
    return stream.writeRecord(endRecord);
}

template <class Stream>
Status DSReportParameters::readIdentity(Stream& stream)
{
    RETURN_IF_ERROR(stream.read(m_id));
    auto* document = stream.template documentAs<RDReportDocument>();
    // An id that the registry refuses ends the load before the document reference is read. The
    // registry is renumbered first.
    if (document && !document->getReportParametersRegistry().noteId(m_id)) {
        CSTraceScope().logEvent(L"Load report parameters", L"Discard saved data",
                                L"The report parameters id is out of limit");
        document->getReportParametersRegistry().renumber();
        return reportError(ParameterError::storedIdentity);
    }
    return readDocumentReference(stream, m_document);
}

Status DSReportParameters::readRecords(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.openRecord(headerRecord));
    RETURN_IF_ERROR(markedAs(ParameterError::storedIdentity, readIdentity(stream)));
    return markedAs(ParameterError::storedSets, readSets(stream));
}

Status DSReportParameters::readSets(CSRecordStream& stream)
{
    std::uint16_t count = 0;
    // The report flag may be absent from the record and then keeps its 0.
    RETURN_IF_ERROR(stream.read(count, ifMore(m_reportFlag)));
    RETURN_IF_ERROR(stream.closeRecord());
    for (std::size_t i = 0; i < count; ++i)
        RETURN_IF_ERROR(m_sets.emplace_back(std::make_unique<DSDataSourceParameters>())->readRecords(stream));
    // Waits until all sets are read, as an alert in a subreport's set also marks the main
    // report's, which may stand anywhere in the list.
    if (hasAlerts())
        markMainAlertFlag();
    return stream.readRecord(endRecord);
}

// This form has neither a report flag nor an end record to read. The identity is read by the same
// code as in the newer one.
Status DSReportParameters::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(legacyParametersVersion));
    RETURN_IF_ERROR(markedAs(ParameterError::storedIdentity, readIdentity(archive)));
    return markedAs(ParameterError::storedSets, loadLegacySlots(archive, m_sets));
}

} // namespace zentyr
