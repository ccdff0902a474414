// CSImplodeStream packs a whole file into another in the implode format, or unpacks one, through the outside
// compression module of ImplodeLibrary.h. Older saved data and the sample pictures of database picture objects are
// packed so.
//
// The module pulls its input and pushes its output through two callbacks, which this object serves from two blocks of
// the process's shared buffers (ImplodeBuffers below), together with the module's work area. While it packs, the
// output is gathered and written to the destination a block at a time; while it unpacks, an extending writer appends
// to the destination, which is extended ahead of the data and cut back to the bytes written at the end. The progress
// sink, when there is one, hears of the bytes read at most twice a second.
//
// Without the module both operations answer false and touch no file. After a failure the destination keeps what was
// written, for the caller to discard. The caller owns the files and the sink.
#pragma once

#include <cstdint>
#include <memory>

namespace zentyr {

class CSExtendingFileWriter;
class CSFileBase;
class CSStatusSink;

/// The four blocks that every implode stream of the process shares: one operation runs at a time. They are made on
/// first use and freed at the end of the process or on request.
class ImplodeBuffers
{
public:
    static constexpr std::uint32_t blockSize = 65280;

    char* explodeWork = nullptr;
    char* implodeWork = nullptr;
    char* input = nullptr;
    char* output = nullptr;

    /// Makes the blocks that are missing. One that cannot be made stays null; those made stay allocated.
    static ImplodeBuffers& get();
    static void release();
};

class CSImplodeStream
{
public:
    /// Either file may be given later, to the operation itself. Makes the shared buffers.
    CSImplodeStream(CSFileBase* source, CSFileBase* destination, CSStatusSink* sink = nullptr,
                    std::uint32_t cookie = 0);
    CSImplodeStream(const CSImplodeStream&) = delete;
    CSImplodeStream& operator=(const CSImplodeStream&) = delete;
    virtual ~CSImplodeStream();

    /// Packs the source from its position to its end, binary and with the largest dictionary, at the destination's
    /// position. A file given here replaces the one held.
    virtual bool implode(CSFileBase* source = nullptr, CSFileBase* destination = nullptr);

    /// No implode data of this size expands to more: what a size that a file gives for the expanded data is checked
    /// against before anything of that size is made.
    static std::uint64_t mostExpandedSize(std::uint64_t packedSize);

    /// Unpacks the source from its position to its end at the destination's position. The expected size, which may be
    /// wrong, is claimed for the destination at once; with `preExtend` it then grows in large steps as well.
    virtual bool explode(CSFileBase* source = nullptr, CSFileBase* destination = nullptr, bool preExtend = false,
                         std::uint32_t expectedSize = 0);

    /// 0 without a source.
    virtual std::uint32_t getSourceLength() const;
    virtual bool hasSource() const { return m_source != nullptr; }
    virtual bool hasDestination() const { return m_destination != nullptr; }

protected:
    /// Empties the input and output buffers.
    virtual void reset();
    /// Appends to the output buffer, which must have the room.
    virtual void putOutput(const char* bytes, std::uint32_t count);
    /// Takes up to `count` bytes of the input buffer; their number.
    virtual std::uint32_t getInput(char* buffer, std::uint32_t count);
    /// Writes the output buffer to the destination and empties it.
    virtual bool flushOutput();
    /// Reads the next block of the source into the input buffer, once it is empty.
    virtual void fillInput();

private:
    static unsigned __cdecl readCallback(char* buffer, unsigned* size, void* parameter);
    static void __cdecl writeCallback(char* buffer, unsigned* size, void* parameter);
    unsigned deliverInput(char* buffer, unsigned wanted);
    unsigned takeOutput(const char* bytes, unsigned count);
    void reportProgress();
    void useFiles(CSFileBase* source, CSFileBase* destination);
    /// Takes the files given, checks that the module, the buffers and both files are there, and starts the counts.
    bool start(CSFileBase* source, CSFileBase* destination, char* work);

    CSFileBase* m_source;
    CSFileBase* m_destination;
    CSStatusSink* m_sink;
    std::uint32_t m_cookie;
    ImplodeBuffers& m_buffers;

    std::uint32_t m_inputPosition = 0;
    std::uint32_t m_inputAvailable = 0;
    std::uint32_t m_outputFill = 0;
    std::uint32_t m_outputCount = 0; ///< bytes written to the destination by this packing
    bool m_readFailed = false;       ///< a read of the source failed: the module saw an early end

    std::uint32_t m_total = 0;
    std::uint32_t m_done = 0;
    std::uint32_t m_lastReportTime = 0;

    CSExtendingFileWriter* m_writer = nullptr; ///< while unpacking
};

} // namespace zentyr
