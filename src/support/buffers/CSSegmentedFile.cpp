/*
 * Compresses one of three sources through the base class: a range of a file, the image of one
 * block, or the images of several buffers joined end to end. For images, the public method sets
 * m_block or m_buffers, compressImages checks the size and starts a copy without a source file,
 * and readChunk supplies the bytes. The source is forgotten afterwards, so that a later file copy
 * reads its file.
 */
#include "support/buffers/CSSegmentedFile.h"

#include "framework/Handles.h"
#include "support/buffers/CSBlockBuffer.h"
#include "support/errors/ErrorChain.h"

#include <bit>

namespace zentyr {

CSSegmentedFile::CSSegmentedFile(CSStatusSink* sink, CancelQuery isOwnerCancelled, std::uint32_t cookie)
    : CSCompressStream(sink, cookie), m_isOwnerCancelled(std::move(isOwnerCancelled))
{}

Status CSSegmentedFile::compressBlockList(std::span<CSBlockBuffer* const> buffers, ImageForm form,
                                          CSFileBase& destination, std::uint32_t& compressedSize)
{
    const CipherSetup cipher{installationStreamKey(), blockListIV()};
    m_buffers = buffers;
    return compressImages(form, destination, compressedSize, cipher);
}

Status CSSegmentedFile::compressFile(CSFileBase& source, std::uint32_t position, std::uint32_t count,
                                     CSFileBase& destination, std::uint32_t& compressedSize, const CipherKey& key,
                                     const CipherIV& iv)
{
    return compress(&source, position, count, destination, compressedSize, CipherSetup{key, iv});
}

Status CSSegmentedFile::compressBlock(CSBufferBlock& block, ImageForm form, CSFileBase& destination,
                                      std::uint32_t& compressedSize, const CipherKey& key)
{
    m_block = &block;
    return compressImages(form, destination, compressedSize, {key, std::bit_cast<CipherIV>(block.getIvWords())});
}

std::uint32_t CSSegmentedFile::getSourceLength() const
{
    // The cast loses nothing during an image copy, because compressImages has refused larger
    // images before it starts.
    return CSCompressStream::hasSource() ? CSCompressStream::getSourceLength()
                                         : static_cast<std::uint32_t>(imageSize());
}

Status CSSegmentedFile::readChunk(std::span<std::byte> chunk, std::size_t& actual)
{
    if (m_block)
        return m_block->readImageBytes(chunk, m_form, m_cursor, actual);
    if (m_buffers.empty())
        return CSCompressStream::readChunk(chunk, actual);

    actual = 0;
    while (actual < chunk.size() && !m_buffers.empty()) {
        std::size_t copied = 0;
        RETURN_IF_ERROR(m_buffers.front()->readImage(chunk.subspan(actual), m_form, m_cursor, copied));
        actual += copied;
        // A short read means that the front buffer is used up. With a chunk of 100 bytes and 60
        // left in the front buffer, the next one supplies the other 40 from a fresh cursor. A
        // buffer that ends exactly with the chunk stays in front, gives 0 bytes on the next call
        // and is dropped then.
        if (actual < chunk.size()) {
            m_buffers = m_buffers.subspan(1);
            m_cursor = {};
        }
    }
    return Status::ok;
}

Status CSSegmentedFile::compressImages(ImageForm form, CSFileBase& destination, std::uint32_t& compressedSize,
                                       const CipherSetup& cipher)
{
    // Set up before the first return, so a refused or failed copy also leaves no pointer to the
    // caller's block or buffers.
    const ScopeExit forgetSource([this] {
        m_block = nullptr;
        m_buffers = {};
        m_cursor = {};
    });
    // Must precede the size check, as imageSize measures in this form.
    m_form = form;
    // Counts are 32-bit: the rest of a larger image would be left out unnoticed.
    if (imageSize() > CSFileBase::maximumLength)
        return reportError(Status::notSupported);
    return compress(nullptr, 0, 0, destination, compressedSize, cipher);
}

std::uint64_t CSSegmentedFile::imageSize() const
{
    // Summed in 64 bits, so a total past the 32-bit range is seen by the check and does not wrap.
    std::uint64_t size = m_block ? m_block->imageSize(m_form) : 0;
    for (const CSBlockBuffer* buffer : m_buffers)
        size += buffer->imageSize(m_form);
    return size;
}

} // namespace zentyr
