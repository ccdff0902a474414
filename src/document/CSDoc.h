// A document kept in structured storage: its file, its subdocuments, its streams of binary data, its undo history and
// its observers. What it stores is its subclass's business.
//
// A main document is held by counted references (RefPtr), and closes with the last of them. It owns its subdocuments;
// a reference to one of those keeps the whole tree alive. One thread only.
//
// Opening never alters a file: the storage is a transaction that is never committed, or a copy. Saving writes a new
// file beside the target and swaps the two, so that after any failure the earlier file is as it was.
#pragma once

#include "document/DocumentObserver.h"
#include "document/ReportFiles.h"
#include "framework/OleClientItem.h"
#include "support/com/ObjectDocument.h"
#include "support/commands/CommandHistory.h"
#include "support/dates/Dates.h"
#include "support/objects/CSObject.h"
#include "support/objects/NameRegistry.h"
#include "support/objects/RefPtr.h"
#include "support/propertysets/CSSummaryInfo.h"
#include "support/streams/StreamDocument.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

class CSOleItem;
class CSTempFile;

/// Whether a document goes on with the file or storage that it is saved to.
enum class SaveKind { adopt, copy };

/// How a save treats the document's own file. The designer's plain save refuses it when the document opened it for
/// reading only, and when it cannot be replaced goes on in the new file, which the user is told of. A host that names
/// the file itself means that file: it is replaced, or else left as it was, with nothing new beside it.
enum class OwnFile { refusedWhenReadOnly, replaced };

class CSDoc : public CSObject, public ObjectDocument, public StreamDocument, public OleItemContainer
{
    DECLARE_CLASS(CSDoc, CSObject)

public:
    CSDoc(const CSDoc&) = delete;
    CSDoc& operator=(const CSDoc&) = delete;
    ~CSDoc() override;

    ULONG addRef() final;
    ULONG release() final;
    NameRegistry& getNameRegistry() final { return m_names; }

    /// Gives up the contents, the history and the subdocuments. The last release does this.
    virtual void closeDocument();

    // Name and state

    const std::wstring& getPathName() const { return m_path; }
    /// Subdocuments follow.
    virtual void setPathName(std::wstring path);
    /// The file's name, with its extension.
    std::wstring getFileTitle() const;
    /// The summary's title, or else the file's.
    std::wstring getTitle() const;

    CSSummaryInfo& getSummaryInfo() { return *m_summary; }
    std::wstring getSummaryTitle() const { return m_summary->getTitle(); }
    std::wstring getSummaryComments() const { return m_summary->getComments(); }

    bool isModified() const { return m_isModified; }
    /// This document or any below it.
    bool isAnyModified() const;
    /// Unless `keepStamp` is set, the parent follows and a modified document is stamped with the present time.
    virtual void setModified(bool modified = true, bool keepStamp = false);
    DayNumber getModificationDate() const { return m_modificationDate; }
    SecondOfDay getModificationTime() const { return m_modificationTime; }
    /// Puts back a stamp taken before work that changes no one's report, such as fitting a report to a subreport.
    void setModificationStamp(DayNumber date, SecondOfDay time)
    {
        m_modificationDate = date;
        m_modificationTime = time;
    }

    OpenMode getOpenMode() const { return m_openMode; }
    bool isOpenedReadOnly() const { return m_openMode != OpenMode::readWrite; }
    /// Whether the document lives in a storage of its host's rather than in a file.
    bool isEmbedded() const { return m_isEmbedded; }

    bool getSavePreviewPicture() const { return m_savesPreviewPicture; }
    void setSavePreviewPicture(bool save) { m_savesPreviewPicture = save; }

    /// Whether a failure to open or save shows a message box, besides giving its status.
    void setReportsErrors(bool reports) { m_reportsErrors = reports; }

    // Starting, opening and saving

    Status newDocument();
    virtual Status openDocument(const std::wstring& path, OpenMode mode = OpenMode::readWrite,
                                OpenFrom from = OpenFrom::file);
    /// Saving to the document's own file always adopts the new one. An adopted file gives the document its path.
    virtual Status saveDocument(const std::wstring& path, SaveKind kind = SaveKind::adopt,
                                OwnFile ownFile = OwnFile::refusedWhenReadOnly);

    // The same in a storage that a host hands in.

    Status initNewInStorage(IStorage& storage);
    Status openInStorage(IStorage& storage);
    /// With `sameAsLoad` the document is saved into its own storage, and is then no longer modified.
    Status saveInStorage(IStorage& storage, bool sameAsLoad);
    /// Saves into the storage, and goes on with it.
    Status moveToStorage(IStorage& storage);
    /// Goes on with a storage that already holds the document. Null changes nothing.
    Status saveCompleted(IStorage* storage);

    // The storage

    /// Null for a new document, until it is saved or asks for ensureStorage. During a save, the one being written.
    IStorage* getRootStorage() const { return m_storage.get(); }
    /// Gives a document that has no storage a temporary one.
    Status ensureStorage();
    /// During a save into another storage, the one that the document had before; otherwise null.
    IStorage* getPreviousStorage() const { return m_previousStorage.get(); }
    /// During a save: whether the document will go on with what is being written.
    SaveKind getSaveKind() const { return m_saveKind; }

    /// These two bracket the replacement of the file. They reach the subdocuments.
    virtual void releaseStorage();
    virtual Status reopenStorage();

    // Streams of binary data, named from a base name and an id

    std::unique_ptr<CSOleStreamFile> openStream(std::uint32_t id, DWORD mode, const wchar_t* baseName = nullptr,
                                                IStorage* storage = nullptr) final;
    bool removeStream(std::uint32_t id, const wchar_t* baseName = nullptr);
    std::uint32_t allocateBinaryDataId();
    StreamSettings& streamSettings() final { return m_streamSettings; }
    bool hasSlipStream(std::uint16_t id) const override;

    // OLE items. Each lives in a sub-storage of the root storage; the document lets them go of it and gives it back
    // around the replacement of its file, and tells them when a save has ended.

    IStorage* getItemRootStorage() final { return m_storage.get(); }
    bool isSavingIntoLoadStorage() const final { return !m_previousStorage; }
    /// The offered number when it is free, else the next.
    std::uint32_t takeItemNumber() final;
    void noteItemNumber(std::uint32_t number) final { m_nextItemNumber = std::max(m_nextItemNumber, number + 1); }
    /// An item of this document attaches itself while it lives.
    void attachOleItem(CSOleItem& item) { m_oleItems.push_back(&item); }
    void detachOleItem(const CSOleItem& item) { std::erase(m_oleItems, &item); }
    /// The number that the next item made takes, once: an item made again from the copy of one that was removed takes
    /// back the number under which that one was saved. It is free when no item of the document has it and the removed
    /// item's sub-storage, which goes first, is not open; otherwise the item takes the next number.
    void offerItemNumber(std::optional<std::uint32_t> number) { m_offeredItemNumber = number; }

    // Subdocuments

    CSDoc* getParentDocument() const { return m_parent; }
    CSDoc& getMainDocument() { return m_parent ? m_parent->getMainDocument() : *this; }
    const CSDoc& getMainDocument() const { return m_parent ? m_parent->getMainDocument() : *this; }
    bool isSubdocument() const { return m_parent != nullptr; }

    std::size_t getSubdocumentCount() const { return m_subdocuments.size(); }
    CSDoc* getSubdocument(std::size_t index) const;
    CSDoc* findSubdocument(std::uint32_t number) const;
    std::uint32_t getSubdocumentNumber() const { return m_number; }
    std::wstring getSubdocumentStorageName() const;

    /// A new subdocument with the next number and a storage of its own. A failure goes to reportStatus.
    CSDoc* addSubreportDocument();
    /// Destroys the subdocument, or closes it if it is still referred to. False if it is not this document's.
    bool removeSubreportDocument(CSDoc& subdocument);
    /// The same, and destroys its storage.
    bool deleteSubdocument(CSDoc& subdocument);
    /// Sets a subdocument aside, so that undoing the deletion of its subreport can bring it back.
    bool detachSubdocument(CSDoc& subdocument);
    Status reattachSubdocument(CSDoc& subdocument);

    // Commands. The main document's history serves the whole tree.

    CommandHistory& history() { return getMainDocument().m_history; }
    Status doCommand(std::unique_ptr<CSCommand> command) { return history().doCommand(std::move(command)); }
    Status undo() { return history().undo(); }
    Status redo() { return history().redo(); }
    void clearHistory() { history().clear(); }

    // Observers

    void addObserver(DocumentObserver& observer);
    void removeObserver(DocumentObserver& observer);
    DocumentObserver* getFirstObserver() const { return m_observers.empty() ? nullptr : m_observers.front(); }
    /// Asks this document's observers in turn until one answers true.
    bool askObservers(const std::function<bool(DocumentObserver&)>& ask) const;

    /// Tells this document's observers.
    virtual void updateViews(ViewHint hint, CSChangeData* change = nullptr);
    /// Tells the parent's as well, unless events are suppressed.
    void notifyChange(ViewHint hint, CSChangeData* change = nullptr);
    /// Tells those of each subdocument.
    void notifyChangeAll(ViewHint hint, CSChangeData* change = nullptr);
    bool areEventsSuppressed() const { return m_areEventsSuppressed; }
    void setEventsSuppressed(bool suppressed) { m_areEventsSuppressed = suppressed; }

    /// Keeps the status as the last error. Nobody is told.
    void reportStatus(Status status) { m_lastErrorStatus = status; }
    /// The same, and offers it to the observers here and above, or else shows it. A cancellation goes no further.
    void reportEvent(Status status);
    Status getLastErrorStatus() const { return m_lastErrorStatus; }

protected:
    explicit CSDoc(CSDoc* parent);

    virtual std::unique_ptr<CSDoc> createSubdocument() = 0;
    virtual Status initNewDocument() = 0;
    /// Leaves the document empty, and fit to be loaded again.
    virtual void deleteContents();
    virtual Status loadFromStorage(bool discardSavedData) = 0;
    virtual Status saveToStorage() = 0;
    /// Reads a file that is not a compound file.
    virtual Status loadFlatFile(const std::wstring& path) = 0;
    /// Tells the user why the file could not be opened or saved.
    virtual void reportSaveLoadError(const std::wstring& path, Status status, FileOperation operation);

    /// The record that holds the stamp and the subdocuments' numbers. Reading it makes the subdocuments, empty. A main
    /// document also writes or reads its summary information.
    Status writeHeader(CSRecordStream& stream);
    Status readHeader(CSRecordStream& stream);

    /// The same header in the archive form of older files, the whole Contents of a plain document: the stamp, the
    /// next binary-data id and the subdocuments' numbers. Writing saves each subdocument after the numbers; reading
    /// makes and loads each one.
    Status serialize(CSArchive& archive) override;

    /// Whether an object stored in an archive with this schema can be read. A plain document takes only its own.
    bool acceptsSchema(std::uint16_t schema) const override;
    Status saveSubdocuments();
    Status loadSubdocuments(bool discardSavedData);

    /// Saves into a storage, and leaves the document with the one that it has.
    Status writeInto(IStorage& storage, SaveKind kind);
    Status createOwnStorage(ComPtr<IStorage>& storage) const;
    Status adoptStorage(IStorage& storage);
    void resetSummaryInfo();

private:
    using Subdocuments = std::vector<std::unique_ptr<CSDoc>>;

    Status load(bool discardSavedData);
    Status loadFile(const std::wstring& path, OpenFrom from);
    Status writeFile(const std::wstring& path, SaveKind kind, OwnFile ownFile);
    Status replaceOwnFile(ReplacementFile& replacement, OwnFile ownFile);
    Status adoptFile(const std::wstring& path);
    Status openOwnStorage();
    void markTreeUnmodified();
    void wrapBinaryDataIds();
    CSDoc& addSubdocument(std::uint32_t number);
    /// The subdocuments of the numbers that a file's header lists; a number listed twice, or that a subdocument
    /// already has, is "The file contains invalid data.".
    Status addSubdocuments(std::span<const std::uint32_t> numbers);
    static void discard(std::unique_ptr<CSDoc> subdocument);
    bool offerError(Status status);

    // First, so that every named object goes before it.
    NameRegistry m_names;

    ULONG m_references = 0;
    CSDoc* m_parent;
    RefPtr<CSDoc> m_parentHold; ///< Set while there are references to this subdocument.
    Subdocuments m_subdocuments;
    Subdocuments m_detachedSubdocuments;
    std::uint32_t m_number = 0;
    std::uint32_t m_nextSubdocumentNumber = 1;

    std::wstring m_path;
    OpenMode m_openMode = OpenMode::readWrite;
    bool m_isEmbedded = false;
    std::unique_ptr<CSTempFile> m_temporaryCopy; ///< Outlives the storage that is open on it.
    ComPtr<IStorage> m_storage;
    ComPtr<IStorage> m_previousStorage;
    SaveKind m_saveKind = SaveKind::adopt;

    StreamSettings m_streamSettings;
    std::uint32_t m_nextBinaryDataId = 1;
    std::uint32_t m_nextItemNumber = 1;
    std::optional<std::uint32_t> m_offeredItemNumber;
    std::vector<CSOleItem*> m_oleItems;
    bool m_binaryDataIdsWrapped = false;

    std::unique_ptr<CSSummaryInfo> m_summary;
    bool m_savesPreviewPicture = false;
    bool m_isModified = false;
    DayNumber m_modificationDate = getTodayDayNumber();
    SecondOfDay m_modificationTime = getNowSecondOfDay();

    CommandHistory m_history;
    std::vector<DocumentObserver*> m_observers;
    bool m_areEventsSuppressed = false;
    bool m_reportsErrors = true;
    Status m_lastErrorStatus = Status::ok;
};

} // namespace zentyr
