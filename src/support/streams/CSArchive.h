// CSArchive stores or loads untagged little-endian values and graphs of objects: the form of older report files, of
// the clipboard and of undo snapshots (docs/report-files.md has the format). Whoever stores or loads makes one for a
// single pass. It does not own its file, which must outlive it.
//
//     return archive.write(m_name, m_bounds, asShort(m_kind), asWord(m_visible));     // see ValueStream.h
//     return archive.transfer(m_name, m_bounds, asShort(m_kind), asWord(m_visible));  // writes or reads, by mode
//
// Mind that writeInt and readInt store 16 bits (`asShort`), while an int given to `write` is stored as 32.
// Call `close` after storing: the destructor writes the buffer out too, but cannot report a failure.
#pragma once

#include "framework/Bstr.h"
#include "support/files/CSFileBuffer.h"
#include "support/streams/SlipStreamId.h"
#include "support/streams/ValueStream.h"

#include <map>
#include <memory>
#include <vector>

namespace zentyr {

class ArchiveObjectTable;
class CSObject;
struct RuntimeClass;

enum class ArchiveMode { store = 0, load = 1 };

class CSArchive final : public ValueStream<CSArchive>
{
public:
    static constexpr std::uint32_t defaultBufferSize = 4096;

    /// Works from the file's position on.
    CSArchive(CSFileBase& file, ArchiveMode mode, std::uint32_t bufferSize = defaultBufferSize);

    /// The archive of a document's main stream, which may have side archives.
    CSArchive(CSFileBase& file, ArchiveMode mode, StreamDocument& document);

    ~CSArchive();

    bool isStoring() const { return m_mode == ArchiveMode::store; }
    bool isLoading() const { return m_mode == ArchiveMode::load; }
    CSFileBase& getFile() const { return m_file; }

    /// Brings the file to the archive's position, so that it can be used directly before the archive goes on.
    Status flush();

    /// Closes the side archives, then flushes. The file stays open.
    Status close();

    /// The archive on the side stream of this id, which this one owns; null if the file has none or it cannot be made.
    CSArchive* getSlipArchive(std::uint16_t id);
    CSArchive* getSlipArchive(SlipStreamId id) { return getSlipArchive(static_cast<std::uint16_t>(id)); }

    template <class... Items>
    Status transfer(Items&&... items)
    {
        return isStoring() ? write(items...) : read(items...);
    }

    /// Begins a form that is only ever loaded: Status::notSupported when storing, and StreamError::badVersion unless
    /// the next word is this version.
    Status readLegacyVersion(std::uint16_t expected);

    // Single values. A load that fails leaves its target as it was; the end of the file is ArchiveError::endOfFile.

    Status writeBytes(const void* bytes, std::size_t count);
    Status writeByte(std::uint8_t value) { return write(value); }
    Status writeChar(std::int8_t value) { return write(value); }
    Status writeWord(std::uint16_t value) { return write(value); }
    Status writeShort(std::int16_t value) { return write(value); }
    Status writeInt(int value) { return write(asShort(value)); }
    Status writeDWord(std::uint32_t value) { return write(value); }
    Status writeLong(std::int32_t value) { return write(value); }
    Status writeDouble(double value) { return write(value); }
    Status writeDWordPair(const detail::Geometry auto& pointOrSize) { return write(asLong(pointOrSize)); }
    Status writeRect(const detail::RectLike auto& rect) { return write(asLong(rect)); }
    Status writeString(std::wstring_view text);
    Status writeBSTR(BSTR text);

    Status readBytes(void* buffer, std::size_t count);

    /// For a count that came from the archive: checks it before allocating.
    Status readBytes(std::vector<std::byte>& bytes, std::size_t count);

    Status readByte(std::uint8_t& value) { return read(value); }
    Status readChar(std::int8_t& value) { return read(value); }
    Status readWord(std::uint16_t& value) { return read(value); }
    Status readShort(std::int16_t& value) { return read(value); }
    Status readInt(int& value) { return read(asShort(value)); }
    Status readDWord(std::uint32_t& value) { return read(value); }
    Status readLong(std::int32_t& value) { return read(value); }
    Status readDouble(double& value) { return read(value); }
    Status readDWordPair(detail::Geometry auto& pointOrSize) { return read(asLong(pointOrSize)); }
    Status readRect(detail::RectLike auto& rect) { return read(asLong(rect)); }
    Status readString(std::wstring& text);

    /// If a null string was stored, the target stays as it was.
    Status readBSTR(Bstr& text);

    // Classes and objects.

    Status writeClass(const RuntimeClass& runtimeClass);

    /// Null, and no failure, for a name that no class has.
    Status readClass(const RuntimeClass*& runtimeClass, std::uint16_t* storedSchema = nullptr);

    /// Stores an object (or null) through its `serialize` the first time, and as a reference to that from then on.
    Status writeObject(CSObject* object);

    /// Loads an object (or null) that the caller only refers to. In a stored graph an object is often met before its
    /// owner, so the archive keeps each one that it makes until somebody adopts it.
    Status readObject(CSObject*& object, const RuntimeClass* requiredClass = nullptr);

    /// The same for an object that must be a `T`; anything else is ArchiveError::badClass.
    template <class T>
    Status readObject(T*& object)
    {
        CSObject* loaded = nullptr;
        RETURN_IF_ERROR(readObject(loaded));
        object = dynamic_cast<T*>(loaded);
        return object || !loaded ? Status::ok : reportBadClass();
    }

    /// Loads an object (or null) and adopts it.
    template <class T>
    Status readObject(std::unique_ptr<T>& owner)
    {
        T* object = nullptr;
        RETURN_IF_ERROR(readObject(object));
        if (object)
            RETURN_IF_ERROR(adopt(*object));
        owner.reset(object);
        return Status::ok;
    }

    /// Makes the caller the owner of an object that this archive loaded, who must keep it for as long as the archive
    /// loads. A second owner, or an object that would own itself, is ArchiveError::badIndex.
    Status adopt(CSObject& object);

    /// The loaded objects that nobody has adopted, which are otherwise destroyed with the archive.
    std::vector<std::unique_ptr<CSObject>> takeUnadoptedObjects();

private:
    friend ValueStream;
    struct CSSlipStream;

    template <FixedWidthNumber Number>
    Status writeValue(Number value)
    {
        return writeBytes(&value, sizeof value);
    }

    template <FixedWidthNumber Number>
    Status readValue(Number& value)
    {
        Number loaded{};
        RETURN_IF_ERROR(readBytes(&loaded, sizeof loaded));
        value = loaded;
        return Status::ok;
    }

    std::uint64_t mostBytesLeft() const;
    Status ensureBytesLeft(std::uint64_t count) const;
    Status writeStringLength(std::size_t length);
    Status readStringLength(std::uint32_t& length, bool& wideMarker);
    Status resume();
    ArchiveObjectTable& objects();
    static Status reportBadClass();

    CSFileBase& m_file;
    ArchiveMode m_mode;
    CSFileBuffer m_buffer;
    bool m_flushed = false; ///< The file may have been moved since.
    bool m_hasSlipStreams = false;
    std::map<std::uint16_t, std::unique_ptr<CSSlipStream>> m_slipStreams;
    std::unique_ptr<ArchiveObjectTable> m_objects;
};

} // namespace zentyr
