// StreamDocument is what archives and record streams know of the document that they store or load. The document
// implements it; its own readers get back to it with `stream.documentAs<RDReportDocument>()`.
#pragma once

#include "support/files/CSOleStreamFile.h"
#include "support/streams/CipherSettings.h"

#include <cstdint>
#include <memory>

namespace zentyr {

/// What a record stream's header is written from and read into.
struct StreamSettings
{
    static constexpr std::uint16_t currentHeaderWordA = 256;

    CipherKey key = installationStreamKey();

    /// Whether the streams of the file that was read are enciphered.
    bool encryptionOn = false;

    /// Enciphers what is written, whatever `encryptionOn` says.
    bool encryptOnSave = true;

    /// Whether the compressed batches of saved data in the file that was read are enciphered. Every writer enciphers
    /// them, also under contents written plain (a report moved into a subreport's storage writes them so); only a file
    /// whose record streams have no header, the older form, holds them plain.
    bool batchesEnciphered = true;

    /// Two words that every header carries, in this order. Writing a header resets the first.
    std::uint16_t headerWordA = currentHeaderWordA;
    std::uint16_t headerWordB = 1;
};

class StreamDocument
{
public:
    virtual StreamSettings& streamSettings() = 0;

    /// Whether the file being loaded has the side archive of this id.
    virtual bool hasSlipStream(std::uint16_t id) const = 0;

    /// Opens the stream named from a base name and an id, or makes it if the mode has STGM_CREATE; null on failure.
    /// A null base name or storage stands for the document's default.
    virtual std::unique_ptr<CSOleStreamFile> openStream(std::uint32_t id, DWORD mode, const wchar_t* baseName,
                                                        IStorage* storage) = 0;

    /// Whether the document keeps streams at all: one that does and cannot make a stream has failed to store it,
    /// where one that keeps none (a page file's writer) simply stores nothing beside its records.
    virtual bool keepsStreams() const { return true; }

    /// Whether an object that an archive stored with another schema than its class has can still be read: older
    /// files stored other schemas, which the document knows by its file's version.
    virtual bool acceptsSchema(std::uint16_t /*schema*/) const { return false; }

protected:
    ~StreamDocument() = default;
};

} // namespace zentyr
