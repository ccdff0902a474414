// A document's life, its state, its streams and its observers. Its file is in CSDocFile.cpp, and its subdocuments are
// in CSDocTree.cpp.
#include "document/CSDoc.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSTempFile.h"
#include "support/pictures/CSOleItem.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamMessages.h"
#include "support/streams/SlipStreamId.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <utility>

namespace zentyr {

namespace {

constexpr RecordType headerRecord{.tag = 0, .version = 0x700, .width = LengthWidth::word};

/// The one version of the header in archive form, and the one schema of a plain document's objects.
constexpr std::uint16_t archiveHeaderVersion = 0x500;
constexpr std::uint16_t plainDocumentSchema = 257;

// The highest id that allocateBinaryDataId hands out: once the counter stands at 100000,
// wrapBinaryDataIds sets it back to 1.
constexpr std::uint32_t largestBinaryDataId = 99999;
constexpr std::size_t longestStreamName = 32;

/// Stored files have the letter l after the id.
std::optional<std::wstring> makeStreamName(std::uint32_t id, const wchar_t* baseName)
{
    // Id 7 without a base name gives "Binary Data 7l". A name of more than 32 characters gives
    // nothing, on which openStream returns null and removeStream false.
    std::wstring name = std::wstring(baseName ? baseName : L"Binary Data") + L' ' + std::to_wstring(id) + L'l';
    return name.size() <= longestStreamName ? std::optional(std::move(name)) : std::nullopt;
}

} // namespace

CSDoc::CSDoc(CSDoc* parent) : m_parent(parent), m_summary(std::make_unique<CSSummaryInfo>())
{
    if (!parent)
        return;
    // These are copies taken once. A later change of the parent's path comes down through
    // setPathName.
    m_path = parent->m_path;
    m_openMode = parent->m_openMode;
    m_savesPreviewPicture = getMainDocument().m_savesPreviewPicture;
    m_streamSettings.key = parent->m_streamSettings.key;
    m_streamSettings.headerWordA = parent->m_streamSettings.headerWordA;
    m_streamSettings.headerWordB = parent->m_streamSettings.headerWordB;
}

CSDoc::~CSDoc() = default;

ULONG CSDoc::addRef()
{
    // Only the first reference takes a hold on the parent. That may be the parent's own first
    // reference, so the holds climb to the main document and keep it from closing.
    if (m_references == 0 && m_parent)
        m_parentHold.reset(m_parent);
    return ++m_references;
}

ULONG CSDoc::release()
{
    if (--m_references > 0)
        return m_references;
    if (m_parent) {
        // This may be the tree's last reference, and so the end of this object too.
        const RefPtr<CSDoc> parent = std::move(m_parentHold);
        // Nothing of this object may be used once the hold has been moved out, since the local
        // gives it back as the function returns. A subdocument is not deleted here: its parent's
        // list owns it.
        return 0;
    }
    // Whatever is being destroyed may still take and give back a reference.
    m_references = 1;
    const std::unique_ptr<CSDoc> self(this);
    // Closing runs while the object is still whole, so that virtual calls reach the subclass. From
    // the destructor of CSDoc they would not.
    closeDocument();
    return 0;
}

void CSDoc::closeDocument()
{
    deleteContents();
    releaseStorage();
    m_isModified = false;
}

void CSDoc::deleteContents()
{
    // The history goes first, because undoing one of its commands could call for a detached
    // subdocument that the loops below let go.
    m_history.clear();
    for (Subdocuments* list : {&m_subdocuments, &m_detachedSubdocuments}) {
        while (!list->empty()) {
            // Each subdocument leaves the list before it is discarded, so the list holds no
            // half-destroyed entry meanwhile.
            std::unique_ptr<CSDoc> subdocument = std::move(list->back());
            list->pop_back();
            discard(std::move(subdocument));
        }
    }
}

void CSDoc::resetSummaryInfo()
{
    m_summary = std::make_unique<CSSummaryInfo>();
}

void CSDoc::setPathName(std::wstring path)
{
    m_path = std::move(path);
    for (const auto& subdocument : m_subdocuments)
        subdocument->setPathName(m_path);
}

std::wstring CSDoc::getFileTitle() const
{
    // Without a separator find_last_of gives npos, and adding 1 wraps it to 0, so the whole path
    // is the title. "C:\a\b.rpt" and "C:b.rpt" both give "b.rpt".
    return m_path.substr(m_path.find_last_of(L"\\/:") + 1);
}

std::wstring CSDoc::getTitle() const
{
    std::wstring title = getSummaryTitle();
    return title.empty() ? getFileTitle() : title;
}

bool CSDoc::isAnyModified() const
{
    return m_isModified || std::ranges::any_of(m_subdocuments, &CSDoc::isAnyModified);
}

void CSDoc::setModified(bool modified, bool keepStamp)
{
    // With `keepStamp` only this flag changes. Otherwise the value, false as well as true, climbs
    // through every parent, and each document stamps itself when it is true. Subdocuments keep
    // their own flags, which isAnyModified looks at.
    m_isModified = modified;
    if (keepStamp)
        return;
    if (m_parent)
        m_parent->setModified(modified);
    if (modified) {
        m_modificationDate = getTodayDayNumber();
        m_modificationTime = getNowSecondOfDay();
    }
}

// The header

Status CSDoc::writeHeader(CSRecordStream& stream)
{
    // The thumbnail has to be emptied before the summary is written below. A subdocument never
    // keeps one.
    if (m_parent || !m_savesPreviewPicture)
        m_summary->setThumbnail({});
    if (!m_parent && !m_summary->writeToStorage(*m_storage))
        return reportOleError(STG_E_WRITEFAULT);

    wrapBinaryDataIds();
    std::vector<std::uint32_t> numbers;
    for (const auto& subdocument : m_subdocuments)
        numbers.push_back(subdocument->m_number);
    // readHeader takes the fields in this same order, so the two must change together. The
    // subdocument numbers are stored as 16-bit words.
    return stream.writeRecord(headerRecord, m_modificationDate, m_modificationTime, m_nextBinaryDataId,
                              listOf<std::uint16_t>(numbers), asWord(m_savesPreviewPicture));
}

Status CSDoc::readHeader(CSRecordStream& stream)
{
    // A report is whole without its summary.
    if (!m_parent)
        m_summary->readFromStorage(*m_storage);

    std::vector<std::uint32_t> numbers;
    RETURN_IF_ERROR(stream.readRecord(headerRecord, m_modificationDate, m_modificationTime, m_nextBinaryDataId,
                                      listOf<std::uint16_t>(numbers), ifMore(asWord(m_savesPreviewPicture))));
    // The subdocuments are only made here. In serialize they are loaded as well.
    return addSubdocuments(numbers);
}

Status CSDoc::serialize(CSArchive& archive)
{
    if (!m_parent && archive.isStoring() && !m_summary->writeToStorage(*m_storage))
        return reportOleError(STG_E_WRITEFAULT);
    if (!m_parent && archive.isLoading())
        m_summary->readFromStorage(*m_storage);

    // When storing, this value is what gets written. When loading, the transfer replaces it with
    // the file's, and the comparison then turns down any other version.
    std::uint16_t version = archiveHeaderVersion;
    RETURN_IF_ERROR(archive.transfer(version));
    if (version != archiveHeaderVersion)
        return reportError(StreamError::badVersion);
    if (archive.isStoring())
        wrapBinaryDataIds();
    RETURN_IF_ERROR(archive.transfer(m_modificationDate, m_modificationTime, m_nextBinaryDataId));

    std::vector<std::uint32_t> numbers;
    for (const auto& subdocument : m_subdocuments)
        numbers.push_back(subdocument->m_number);
    RETURN_IF_ERROR(archive.transfer(listOf<std::uint16_t>(numbers)));
    if (archive.isStoring())
        return saveSubdocuments();

    RETURN_IF_ERROR(addSubdocuments(numbers));
    return loadSubdocuments(m_openMode == OpenMode::discardSavedData);
}

bool CSDoc::acceptsSchema(std::uint16_t schema) const
{
    return schema == plainDocumentSchema;
}

// Streams of binary data

std::unique_ptr<CSOleStreamFile> CSDoc::openStream(std::uint32_t id, DWORD mode, const wchar_t* baseName,
                                                   IStorage* storage)
{
    // Keeps allocateBinaryDataId from handing out an id already in use: with the counter at 5,
    // opening id 9 moves it to 10. This happens even if the stream then fails to open.
    if (id >= m_nextBinaryDataId && !m_binaryDataIdsWrapped)
        m_nextBinaryDataId = id + 1;

    const std::optional<std::wstring> name = makeStreamName(id, baseName);
    const bool creates = mode & STGM_CREATE;
    // Only creating a stream may give the document a temporary storage. Opening one in a document
    // without any returns null.
    if (!name || (!storage && creates && failed(ensureStorage())))
        return nullptr;
    IStorage* const place = storage ? storage : m_storage.get();
    if (!place)
        return nullptr;

    auto file = std::make_unique<CSOleStreamFile>();
    if (failed(creates ? file->createStream(*place, *name, mode) : file->openStream(*place, *name, mode)))
        return nullptr;
    return file;
}

bool CSDoc::removeStream(std::uint32_t id, const wchar_t* baseName)
{
    const std::optional<std::wstring> name = makeStreamName(id, baseName);
    return name && m_storage && m_storage->DestroyElement(name->c_str()) == S_OK;
}

std::uint32_t CSDoc::takeItemNumber()
{
    // The offer is used up here whether or not the number proves free, so it cannot reach a later
    // item.
    const std::optional<std::uint32_t> offered = std::exchange(m_offeredItemNumber, std::nullopt);
    const auto isFree = [&](std::uint32_t number) {
        // This check must come before DestroyElement, which would otherwise be aimed at the
        // sub-storage of an item still attached.
        if (number == 0 ||
            std::ranges::any_of(m_oleItems, [&](const CSOleItem* item) { return item->getItemNumber() == number; }))
            return false;
        if (!m_storage)
            return true;
        // More than a test: a sub-storage left under the number is destroyed to make room. Finding
        // none there is just as good, and any other result means the number is taken.
        const HRESULT result = m_storage->DestroyElement(OleClientItem::itemNameOf(number).c_str());
        return result == S_OK || result == STG_E_FILENOTFOUND;
    };
    if (offered && isFree(*offered)) {
        // Moves the counter past the number, never back: with the next at 4, an offered 7 makes it
        // 8, while an offered 2 leaves it at 4.
        noteItemNumber(*offered);
        return *offered;
    }
    return m_nextItemNumber++;
}

std::uint32_t CSDoc::allocateBinaryDataId()
{
    wrapBinaryDataIds();
    return m_nextBinaryDataId++;
}

void CSDoc::wrapBinaryDataIds()
{
    if (m_nextBinaryDataId > largestBinaryDataId) {
        m_nextBinaryDataId = 1;
        // From now on openStream leaves the counter alone. Otherwise opening the old stream 99999
        // would push it straight back to 100000.
        m_binaryDataIdsWrapped = true;
    }
}

bool CSDoc::hasSlipStream(std::uint16_t id) const
{
    return static_cast<SlipStreamId>(id) == SlipStreamId::objectNames;
}

// Observers

void CSDoc::updateViews(ViewHint hint, CSChangeData* change)
{
    // An observer may remove itself or another.
    for (DocumentObserver* observer : std::vector(m_observers)) {
        // The live list is searched before the pointer is used, since an observer removed during
        // the walk may be gone. One added meanwhile waits for the next change.
        if (std::ranges::count(m_observers, observer) > 0 && observer->onDocumentChanged(hint, change))
            break;
    }
}

void CSDoc::notifyChange(ViewHint hint, CSChangeData* change)
{
    if (m_areEventsSuppressed)
        return;
    updateViews(hint, change);
    if (m_parent) {
        // The wrapped change lives on the stack, so observers may use it only during the call. It
        // goes to the parent's updateViews, not its notifyChange, and so climbs one level only.
        CSSubdocumentChange nested(*this, hint, change);
        m_parent->updateViews(ViewHint::subdocumentChanged, &nested);
    }
}

void CSDoc::notifyChangeAll(ViewHint hint, CSChangeData* change)
{
    for (const auto& subdocument : m_subdocuments)
        subdocument->updateViews(hint, change);
}

void CSDoc::reportEvent(Status status)
{
    reportStatus(status);
    const CSErrorRef error = setCurrentErrorCode(status);
    // The conditions run in order: a cancellation is not even offered, and the error is shown only
    // if no observer here or above takes it.
    if (error && !error->hasCode(Status::userCancelled) && !offerError(status))
        ignoreStatus(showError(status));
}

namespace {

/// Read at every section of every record that an export writes.
std::atomic<std::uint64_t> g_formatHandlersRevision{1};

} // namespace

std::uint64_t formatHandlersRevision() noexcept
{
    return g_formatHandlersRevision.load(std::memory_order_acquire);
}

void noteFormatHandlersChanged() noexcept
{
    // The count is shared by the whole process, so an observer coming or going in any document
    // changes it.
    g_formatHandlersRevision.fetch_add(1, std::memory_order_acq_rel);
}

void CSDoc::addObserver(DocumentObserver& observer)
{
    m_observers.push_back(&observer);
    noteFormatHandlersChanged();
}

void CSDoc::removeObserver(DocumentObserver& observer)
{
    std::erase(m_observers, &observer);
    noteFormatHandlersChanged();
}

bool CSDoc::askObservers(const std::function<bool(DocumentObserver&)>& ask) const
{
    // The observers are asked from a copy, since one may come or go while it is asked. The copy of a few lies on the
    // stack: the pages and the exports ask at every section of every record.
    constexpr std::size_t few = 8;
    if (m_observers.size() <= few) {
        // Up to eight observers are copied without allocating; a ninth sends the walk to the
        // vector below. Only the slots up to `end` are filled.
        std::array<DocumentObserver*, few> observers{};
        const auto end = std::ranges::copy(m_observers, observers.begin()).out;
        return std::any_of(observers.begin(), end, [&](DocumentObserver* observer) { return ask(*observer); });
    }
    for (DocumentObserver* observer : std::vector(m_observers)) {
        if (ask(*observer))
            return true;
    }
    return false;
}

bool CSDoc::offerError(Status status)
{
    bool isTaken = false;
    // Every observer is told, even after one has taken the error.
    for (DocumentObserver* observer : std::vector(m_observers))
        isTaken |= observer->onDocumentError(status);
    // The parent is asked first in the condition, so that the documents above hear of the error
    // even when it was taken here.
    return (m_parent && m_parent->offerError(status)) || isTaken;
}

} // namespace zentyr
