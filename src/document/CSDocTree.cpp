// The subdocuments of a document, each in a storage of its own within its parent's.
#include "document/CSDoc.h"

#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/StreamMessages.h"
#include "support/tracing/CSTraceScope.h"

#include <algorithm>

namespace zentyr {

namespace {

// Transacted mode holds back what is written to a subdocument's storage until it is committed to
// the parent's storage.
constexpr DWORD subdocumentMode = STGM_TRANSACTED | StorageMode::readWrite;

/// Subreports are one level deep; a report that is inserted as one may bring a level of its own.
constexpr int deepestNesting = 4;

// Moves ownership of the document from the list to the caller, and returns null when the list does
// not hold it. The pointer leaves its slot before the slot is erased, since erasing a slot that
// still owned the document would destroy it.
std::unique_ptr<CSDoc> takeOut(std::vector<std::unique_ptr<CSDoc>>& list, const CSDoc& document)
{
    const auto found = std::ranges::find(list, &document, &std::unique_ptr<CSDoc>::get);
    if (found == list.end())
        return nullptr;
    std::unique_ptr<CSDoc> taken = std::move(*found);
    list.erase(found);
    return taken;
}

} // namespace

CSDoc* CSDoc::getSubdocument(std::size_t index) const
{
    return index < m_subdocuments.size() ? m_subdocuments[index].get() : nullptr;
}

CSDoc* CSDoc::findSubdocument(std::uint32_t number) const
{
    const auto found = std::ranges::find(m_subdocuments, number, &CSDoc::m_number);
    return found != m_subdocuments.end() ? found->get() : nullptr;
}

// The name comes from the number alone, so number 3 gives "Subdocument 3". Siblings must not share
// a number, and a number must stay as it is while its storage is in use.
std::wstring CSDoc::getSubdocumentStorageName() const
{
    return L"Subdocument " + std::to_wstring(m_number);
}

CSDoc& CSDoc::addSubdocument(std::uint32_t number)
{
    CSDoc& subdocument = *m_subdocuments.emplace_back(createSubdocument());
    subdocument.m_number = number;
    // After 2 and 7 the next number is 8, and adding 3 later leaves it at 8.
    m_nextSubdocumentNumber = std::max(m_nextSubdocumentNumber, number + 1);
    return subdocument;
}

Status CSDoc::addSubdocuments(std::span<const std::uint32_t> numbers)
{
    // A number given twice is damage; sorted, a list of any length that the file holds is checked at once.
    std::vector<std::uint32_t> sorted(numbers.begin(), numbers.end());
    std::ranges::sort(sorted);
    // Both tests run before anything is added, so a refused list leaves the document as it was.
    // The numbers 4, 2, 4 sort to 2, 4, 4, where the equal neighbours show.
    if (std::ranges::adjacent_find(sorted) != sorted.end() ||
        std::ranges::any_of(sorted, [this](std::uint32_t number) { return findSubdocument(number) != nullptr; }))
        return reportError(StreamError::invalidData);
    // Added in the order given, not the sorted one, so that indexes follow the caller's list.
    for (const std::uint32_t number : numbers)
        addSubdocument(number);
    return Status::ok;
}

CSDoc* CSDoc::addSubreportDocument()
{
    CSDoc& subdocument = addSubdocument(m_nextSubdocumentNumber);
    const Status status = [&] {
        // The parent's storage must be open first, because createOwnStorage dereferences it. The
        // later call to newDocument keeps the new storage, as it releases storage only for a
        // document without a parent.
        RETURN_IF_ERROR(ensureStorage());
        RETURN_IF_ERROR(subdocument.createOwnStorage(subdocument.m_storage));
        return subdocument.newDocument();
    }();
    if (succeeded(status))
        return &subdocument;
    reportStatus(status);
    deleteSubdocument(subdocument);
    return nullptr;
}

// The subdocument is closed first, and then destroyed on return unless references to it remain.
void CSDoc::discard(std::unique_ptr<CSDoc> subdocument)
{
    subdocument->closeDocument();
    if (subdocument->m_references > 0) {
        // Its last holder destroys it.
        subdocument->m_parent = nullptr;
        static_cast<void>(subdocument.release());
    }
}

// Leaves the subdocument's element in the parent's storage; deleteSubdocument removes that too.
bool CSDoc::removeSubreportDocument(CSDoc& subdocument)
{
    std::unique_ptr<CSDoc> taken = takeOut(m_subdocuments, subdocument);
    if (!taken)
        return false;
    discard(std::move(taken));
    return true;
}

bool CSDoc::deleteSubdocument(CSDoc& subdocument)
{
    // The name is taken first, because the subdocument may be destroyed by the removal.
    const std::wstring name = subdocument.getSubdocumentStorageName();
    if (!removeSubreportDocument(subdocument))
        return false;
    if (m_storage)
        m_storage->DestroyElement(name.c_str());
    return true;
}

bool CSDoc::detachSubdocument(CSDoc& subdocument)
{
    std::unique_ptr<CSDoc> taken = takeOut(m_subdocuments, subdocument);
    if (!taken)
        return false;
    // A parent's releaseStorage walks m_subdocuments alone, so a detached document has to let go
    // of its storage here.
    taken->releaseStorage();
    m_detachedSubdocuments.push_back(std::move(taken));
    return true;
}

Status CSDoc::reattachSubdocument(CSDoc& subdocument)
{
    std::unique_ptr<CSDoc> taken = takeOut(m_detachedSubdocuments, subdocument);
    if (!taken)
        return reportError(Status::notSupported);
    // Joins at the end of the list, whatever its index was before.
    return m_subdocuments.emplace_back(std::move(taken))->reopenStorage();
}

Status CSDoc::openOwnStorage()
{
    return openStorage(*m_parent->m_storage, getSubdocumentStorageName(), m_storage, subdocumentMode);
}

Status CSDoc::createOwnStorage(ComPtr<IStorage>& storage) const
{
    return createStorage(*m_parent->m_storage, getSubdocumentStorageName(), storage, STGM_CREATE | subdocumentMode);
}

Status CSDoc::saveSubdocuments()
{
    for (const auto& subdocument : m_subdocuments) {
        ComPtr<IStorage> storage;
        // A previous storage is set while this document is written into a storage other than its
        // own. The subdocuments then get new elements there; otherwise each is written into the
        // storage it already has.
        if (m_previousStorage) {
            RETURN_IF_ERROR(subdocument->createOwnStorage(storage));
        } else {
            RETURN_IF_ERROR(subdocument->ensureStorage());
            storage = subdocument->m_storage;
        }
        RETURN_IF_ERROR(subdocument->writeInto(*storage, m_saveKind));
    }
    return Status::ok;
}

Status CSDoc::loadSubdocuments(bool discardSavedData)
{
    if (m_subdocuments.empty())
        return Status::ok;
    int depth = 0;
    // The main document counts as 1 and its subreport as 2. A document at depth 5 that lists
    // subdocuments is refused, which bounds the recursion through load.
    for (const CSDoc* document = this; document; document = document->m_parent)
        ++depth;
    if (depth > deepestNesting)
        return reportError(StreamError::invalidData);

    CSTraceScope trace;
    trace.start(L"Loading subreport documents");
    trace.logLong(L"Number of subreports", static_cast<std::int32_t>(m_subdocuments.size()));
    for (const auto& subdocument : m_subdocuments) {
        // The contents name the subreport: a storage that the file lacks is damage, not a missing file.
        if (const Status status = subdocument->openOwnStorage(); status == FileError::fileNotFound)
            return reportError(StreamError::invalidData);
        else
            RETURN_IF_ERROR(status);
        RETURN_IF_ERROR(subdocument->load(discardSavedData));
    }
    return Status::ok;
}

} // namespace zentyr
