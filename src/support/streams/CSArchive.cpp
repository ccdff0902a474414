/*
 * Moves values, strings, classes and objects between memory and one file through a buffer, in the
 * single direction that the mode sets. `m_flushed` tells who holds the true position: after
 * `flush` it is the file, and the next read or write goes through `resume` to attach the buffer
 * again. Object calls are passed to an `ArchiveObjectTable` made on first use. Slip streams are
 * further archives on companion streams, opened by id and kept until `close`.
 */
#include "support/streams/CSArchive.h"

#include "support/errors/ErrorChain.h"
#include "support/streams/ArchiveObjectTable.h"
#include "support/streams/StreamDocument.h"

#include <algorithm>
#include <utility>

namespace zentyr {

namespace {

// A string's length is a byte; or, after an escape, a word; or, after another, 32 bits.
constexpr std::uint8_t byteEscape = 0xFF;
constexpr std::uint16_t wordEscape = 0xFFFF;

/// In place of the word: the characters are 16-bit, and the length starts again.
constexpr std::uint16_t wideStringMarker = 0xFFFE;

constexpr std::size_t classNameLimit = 64;
constexpr wchar_t slipStreamSuffix[] = L" SS";

std::wstring widen(std::span<const std::byte> bytes)
{
    std::wstring text(bytes.size(), L'\0');
    const auto size = static_cast<int>(bytes.size());
    // A byte gives at most one 16-bit character, so the text is long enough; double-byte
    // characters leave it shorter, hence the second resize. Empty input and a failed conversion
    // both give 0 and so an empty text.
    text.resize(MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(bytes.data()), size, text.data(), size));
    return text;
}

} // namespace

// One companion stream with its archive. The archive refers to the file, so `file` is declared
// first: it is made before the archive and destroyed after it.
struct CSArchive::CSSlipStream
{
    CSSlipStream(std::unique_ptr<CSOleStreamFile> streamFile, ArchiveMode mode)
        : file(std::move(streamFile)), archive(*file, mode)
    {}

    Status close()
    {
        // The archive goes first, since its buffer may still hold bytes for the file.
        RETURN_IF_ERROR(archive.close());
        return file->close();
    }

    std::unique_ptr<CSOleStreamFile> file;
    CSArchive archive;
};

CSArchive::CSArchive(CSFileBase& file, ArchiveMode mode, std::uint32_t bufferSize)
    : m_file(file), m_mode(mode), m_buffer(&file, bufferSize)
{}

CSArchive::CSArchive(CSFileBase& file, ArchiveMode mode, StreamDocument& document) : CSArchive(file, mode)
{
    setDocument(&document);
    m_hasSlipStreams = true;
}

CSArchive::~CSArchive()
{
    // A file that its owner has closed would only replace the current error with one of its own.
    if (!m_flushed && m_file.getPosition() == CSFileBase::unknown)
        m_flushed = true;
    // A destructor cannot pass the result on; a caller that needs it calls `close` beforehand.
    ignoreStatus(close());
}

Status CSArchive::flush()
{
    if (m_flushed)
        return Status::ok;
    RETURN_IF_ERROR(m_buffer.flush());
    // The buffer may have read ahead of what was asked for. With 4096 bytes buffered from the
    // start and 10 of them consumed, the file is set back to 10.
    RETURN_IF_ERROR(m_file.seekTo(m_buffer.getPosition()));
    m_flushed = true;
    return Status::ok;
}

// Every slip stream is closed even after one has failed, and the first failure is kept. A failure
// to flush the main file takes precedence over it.
Status CSArchive::close()
{
    Status firstFailure = Status::ok;
    for (const auto& [id, slipStream] : m_slipStreams) {
        const Status status = slipStream->close();
        if (succeeded(firstFailure))
            firstFailure = status;
    }
    m_slipStreams.clear();
    RETURN_IF_ERROR(flush());
    return firstFailure;
}

CSArchive* CSArchive::getSlipArchive(std::uint16_t id)
{
    // An id that is already open gives the same archive, so its reading or writing goes on where
    // it stopped.
    if (const auto open = m_slipStreams.find(id); open != m_slipStreams.end())
        return &open->second->archive;
    StreamDocument* const document = getDocument();
    if (!m_hasSlipStreams || !document || (isLoading() && !document->hasSlipStream(id)))
        return nullptr;

    // The companion is named after the main stream, "Data" giving "Data SS", so an archive on any
    // other kind of file has none.
    const auto* mainStream = dynamic_cast<const CSOleStreamFile*>(&m_file);
    std::wstring baseName;
    if (!mainStream || !CSOleStreamFile::getStreamName(mainStream->getStream(), baseName))
        return nullptr;
    baseName += slipStreamSuffix;
    // None is the whole answer: a stream that could not be opened or made leaves the error chain as it found it, or
    // its "File not found." would become the reason for whatever failure the caller reports next.
    const CSErrorRef before = getCurrentError();
    auto file =
        document->openStream(id, isLoading() ? StorageMode::read : StorageMode::create, baseName.c_str(), nullptr);
    if (!file) {
        ignoreStatus(setCurrentError(before));
        return nullptr;
    }

    auto slipStream = std::make_unique<CSSlipStream>(std::move(file), m_mode);
    // The slip archive gets the document but not `m_hasSlipStreams`, which the constructor taking
    // a document sets.
    slipStream->archive.setDocument(document);
    // The map holds pointers, so this address stays good while other slip streams are added, until
    // `close` clears them.
    return &m_slipStreams.emplace(id, std::move(slipStream)).first->second->archive;
}

Status CSArchive::readLegacyVersion(std::uint16_t expected)
{
    if (isStoring())
        return Status::notSupported;
    std::uint16_t version = 0;
    RETURN_IF_ERROR(read(version));
    // A mismatch is returned as a status alone, without going through `reportError`.
    return version == expected ? Status::ok : StreamError::badVersion;
}

Status CSArchive::writeBytes(const void* bytes, std::size_t count)
{
    if (isLoading())
        return reportError(ArchiveError::readOnly);
    RETURN_IF_ERROR(resume());
    return m_buffer.write(bytes, count);
}

Status CSArchive::writeString(std::wstring_view text)
{
    // Strings are written wide whatever they contain. "AB" becomes FF, FE FF, the length 02, then
    // 41 00 42 00.
    RETURN_IF_ERROR(write(byteEscape, wideStringMarker));
    RETURN_IF_ERROR(writeStringLength(text.size()));
    return write(std::as_bytes(std::span(text)));
}

Status CSArchive::writeBSTR(BSTR text)
{
    // The leading word is 1 for null, which keeps a null string apart from an empty one.
    RETURN_IF_ERROR(write(asWord(text == nullptr)));
    return text ? writeString(bstrView(text)) : Status::ok;
}

Status CSArchive::readBytes(void* buffer, std::size_t count)
{
    if (isStoring())
        return reportError(ArchiveError::writeOnly);
    RETURN_IF_ERROR(resume());
    const Status status = m_buffer.readExactly(buffer, count);
    // The file's own end-of-file status becomes the archive's error; other failures pass
    // unchanged.
    return status == FileError::endOfFile ? reportError(ArchiveError::endOfFile) : status;
}

Status CSArchive::readBytes(std::vector<std::byte>& bytes, std::size_t count)
{
    // Checked before the vector is made, so that a damaged count cannot demand a huge allocation.
    // The caller's bytes are replaced only after a complete read.
    RETURN_IF_ERROR(ensureBytesLeft(count));
    std::vector<std::byte> loaded(count);
    RETURN_IF_ERROR(read(std::span(loaded)));
    bytes = std::move(loaded);
    return Status::ok;
}

Status CSArchive::readString(std::wstring& text)
{
    std::uint32_t length = 0;
    bool isWide = false;
    RETURN_IF_ERROR(readStringLength(length, isWide));
    if (!isWide) {
        std::vector<std::byte> bytes;
        RETURN_IF_ERROR(readBytes(bytes, length));
        text = widen(bytes);
        return Status::ok;
    }

    bool isMarkerRepeated = false;
    // After the marker the length starts again in the same format; a second marker in its place is
    // refused.
    RETURN_IF_ERROR(readStringLength(length, isMarkerRepeated));
    if (isMarkerRepeated)
        return reportError(ArchiveError::generic);
    // Multiplied in 64 bits: a length of 0x80000000 would wrap to 0 in 32 bits and pass the check.
    RETURN_IF_ERROR(ensureBytesLeft(std::uint64_t{length} * sizeof(wchar_t)));
    std::wstring loaded(length, L'\0');
    RETURN_IF_ERROR(read(std::as_writable_bytes(std::span(loaded))));
    text = std::move(loaded);
    return Status::ok;
}

Status CSArchive::readBSTR(Bstr& text)
{
    bool isNull = false;
    RETURN_IF_ERROR(read(asWord(isNull)));
    if (isNull)
        return Status::ok;
    std::wstring loaded;
    RETURN_IF_ERROR(readString(loaded));
    text = Bstr(loaded);
    return Status::ok;
}

Status CSArchive::writeClass(const RuntimeClass& runtimeClass)
{
    return write(runtimeClass.schema, asWord(runtimeClass.name.size()), std::as_bytes(std::span(runtimeClass.name)));
}

Status CSArchive::readClass(const RuntimeClass*& runtimeClass, std::uint16_t* storedSchema)
{
    runtimeClass = nullptr;
    std::uint16_t schema = 0;
    std::uint16_t length = 0;
    RETURN_IF_ERROR(read(schema, length));
    if (storedSchema)
        *storedSchema = schema;
    // Too long for the buffer below, the name is left unread and the class stays null, as for an
    // unknown name. The status is still ok, so callers must test the pointer, as
    // `ArchiveObjectTable::readNewClass` does.
    if (length >= classNameLimit)
        return Status::ok;
    char name[classNameLimit];
    RETURN_IF_ERROR(readBytes(name, length));
    runtimeClass = RuntimeClass::find({name, length});
    return Status::ok;
}

Status CSArchive::writeObject(CSObject* object)
{
    return objects().writeObject(object);
}

Status CSArchive::readObject(CSObject*& object, const RuntimeClass* requiredClass)
{
    return objects().readObject(object, requiredClass);
}

Status CSArchive::adopt(CSObject& object)
{
    return objects().adopt(object);
}

std::vector<std::unique_ptr<CSObject>> CSArchive::takeUnadoptedObjects()
{
    return objects().takeUnadoptedObjects();
}

std::uint64_t CSArchive::mostBytesLeft() const
{
    const std::uint32_t length = m_buffer.getLength();
    // The position comes from whichever of file and buffer is current. Limiting it to the length
    // makes a position past the end give 0 instead of wrapping round.
    return length - std::min(length, m_flushed ? m_file.getPosition() : m_buffer.getPosition());
}

/// Guards an allocation. A small one does no harm, and is not worth asking the file for its length.
Status CSArchive::ensureBytesLeft(std::uint64_t count) const
{
    return count <= defaultBufferSize || count <= mostBytesLeft() ? Status::ok : reportError(ArchiveError::endOfFile);
}

Status CSArchive::writeStringLength(std::size_t length)
{
    if (length < byteEscape)
        return write(asByte(length));
    // Lengths up to 254 take one byte, and 255 to 65533 a word after the escape. 65534 already
    // needs the 32-bit form, because as a word it would read as the wide marker.
    if (length < wideStringMarker)
        return write(byteEscape, asWord(length));
    return write(byteEscape, wordEscape, asDWord(length));
}

Status CSArchive::readStringLength(std::uint32_t& length, bool& wideMarker)
{
    RETURN_IF_ERROR(read(asByte(length)));
    // A one-byte length leaves `wideMarker` untouched, so callers pass it in as false.
    if (length != byteEscape)
        return Status::ok;
    RETURN_IF_ERROR(read(asWord(length)));
    wideMarker = length == wideStringMarker;
    return length == wordEscape ? read(length) : Status::ok;
}

/// After a flush, goes on from wherever the file is now.
Status CSArchive::resume()
{
    return std::exchange(m_flushed, false) ? m_buffer.setFile(&m_file) : Status::ok;
}

ArchiveObjectTable& CSArchive::objects()
{
    // The table then stays for the archive's whole life, because its numbers count from the first
    // object on.
    if (!m_objects)
        m_objects = std::make_unique<ArchiveObjectTable>(*this);
    return *m_objects;
}

Status CSArchive::reportBadClass()
{
    return reportError(ArchiveError::badClass);
}

} // namespace zentyr
