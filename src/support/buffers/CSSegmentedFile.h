// CSSegmentedFile is the compressing stream of saved data. Besides ranges of files it packs the images of block
// buffers, and it keeps one running progress across all the copies of a save or a load, for which it is made.
#pragma once

#include "support/buffers/BlockImage.h"
#include "support/streams/CSCompressStream.h"

#include <functional>
#include <span>

namespace zentyr {

class CSBlockBuffer;
class CSBufferBlock;

class CSSegmentedFile final : public CSCompressStream
{
public:
    /// The owner's answer to whether a decompression should stop.
    using CancelQuery = std::function<bool()>;

    CSSegmentedFile() = default;
    CSSegmentedFile(CSStatusSink* sink, CancelQuery isOwnerCancelled, std::uint32_t cookie);

    /// The stored blocks of all the buffers as one stream, under the installation's key and block-list vector.
    Status compressBlockList(std::span<CSBlockBuffer* const> buffers, ImageForm form, CSFileBase& destination,
                             std::uint32_t& compressedSize);

    Status compressFile(CSFileBase& source, std::uint32_t position, std::uint32_t count, CSFileBase& destination,
                        std::uint32_t& compressedSize, const CipherKey& key, const CipherIV& iv);

    /// One block, under a vector made of its own state.
    Status compressBlock(CSBufferBlock& block, ImageForm form, CSFileBase& destination, std::uint32_t& compressedSize,
                         const CipherKey& key);

    /// The bytes of all the copies together; with 0, progress is that of each copy alone.
    void setTotal(std::uint32_t total) { m_wholeTotal = total; }

    /// Counts bytes as done for the copies to come: by default, those of the last copy.
    void addDone() { addDone(CSCompressStream::getDone()); }
    void addDone(std::uint32_t count) { m_addedDone += count; }

    std::uint32_t getTotal() const override { return m_wholeTotal != 0 ? m_wholeTotal : CSCompressStream::getTotal(); }
    std::uint32_t getDone() const override { return CSCompressStream::getDone() + m_addedDone; }
    std::uint32_t getSourceLength() const override;
    bool hasSource() const override { return m_block || !m_buffers.empty() || CSCompressStream::hasSource(); }

private:
    Status readChunk(std::span<std::byte> chunk, std::size_t& actual) override;
    bool isCancelled() override { return m_isOwnerCancelled && m_isOwnerCancelled(); }

    Status compressImages(ImageForm form, CSFileBase& destination, std::uint32_t& compressedSize,
                          const CipherSetup& cipher);
    std::uint64_t imageSize() const;

    CancelQuery m_isOwnerCancelled;
    std::uint32_t m_wholeTotal = 0;
    std::uint32_t m_addedDone = 0;

    // The source of the running copy.
    CSBufferBlock* m_block = nullptr;
    std::span<CSBlockBuffer* const> m_buffers; ///< Those not yet used up.
    ImageForm m_form = ImageForm::full;
    ImageCursor m_cursor;
};

} // namespace zentyr
