#include "totals/spill/DSSpillStore.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSTempFilePool.h"
#include "totals/spill/SpillStoreMessages.h"

namespace zentyr {

std::wstring makeSpillIndexKey(const std::vector<std::wstring>& texts, const std::vector<std::uint32_t>& numbers)
{
    std::wstring key;
    for (const std::wstring& text : texts)
        key += text + L";";
    if (texts.empty())
        key = L";";
    for (const std::uint32_t number : numbers)
        key += std::to_wstring(number) + L";";
    return key;
}

// The file

DSSpillStore::~DSSpillStore()
{
    closeFile();
}

void DSSpillStore::releaseBuffers()
{
    if (!m_file.buffer || m_buffersReleased)
        return;
    // What the window holds new was written before, at the latest by the save that flushed it.
    ignoreStatus(m_file.buffer->resize(0));
    m_buffersReleased = true;
}

CSFileBuffer* DSSpillStore::getFileBuffer()
{
    return buffer();
}

CSFileBuffer* DSSpillStore::buffer()
{
    if (m_file.buffer && m_buffersReleased) {
        ignoreStatus(m_file.buffer->resize(fileBufferSize));
        m_buffersReleased = false;
    }
    return m_file.buffer.get();
}

Status DSSpillStore::endFileAt(std::uint32_t length)
{
    CSFileBuffer* file = buffer();
    if (file == nullptr)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(file->flush());
    RETURN_IF_ERROR(m_file.file->setLength(length));
    // The window may hold bytes past the new end.
    return file->resize(fileBufferSize);
}

Status DSSpillStore::makeScratchFile(ScratchFile& scratch) const
{
    if (m_pool == nullptr)
        return reportError(SpillStoreError::fileBuffer, Status::notSupported);
    CSFileBase* file = m_pool->createFile(TempFilePlace::disk, TempFileBuffering::unbuffered);
    if (file == nullptr)
        return reportError(SpillStoreError::fileBuffer, Status::memoryFull);
    scratch.file = file;
    scratch.isOwned = true;
    scratch.buffer = std::make_unique<CSFileBuffer>(file, fileBufferSize);
    return Status::ok;
}

void DSSpillStore::releaseScratchFile(ScratchFile& scratch) const
{
    scratch.buffer.reset();
    if (scratch.isOwned && scratch.file != nullptr && m_pool != nullptr)
        m_pool->releaseFile(scratch.file, true);
    scratch = {};
}

void DSSpillStore::adoptFile(ScratchFile&& scratch)
{
    closeFile();
    m_file = std::move(scratch);
    scratch = {};
}

Status DSSpillStore::openFile(CSFileBase* file)
{
    if (m_file.buffer)
        return Status::ok;
    if (file == nullptr)
        return makeScratchFile(m_file);
    m_file.file = file;
    m_file.isOwned = false;
    m_file.buffer = std::make_unique<CSFileBuffer>(file, fileBufferSize);
    return Status::ok;
}

void DSSpillStore::closeFile()
{
    releaseScratchFile(m_file);
    m_buffersReleased = false;
}

// Grid records

Status DSSpillStore::writeGrid(CSFileBase& file, const DSCrossTabGrid& grid, const CrossTabGridDescription& crossTab)
{
    if (crossTab.fields == nullptr)
        return reportError(SpillStoreError::gridWrite, Status::notSupported);
    return writeCrossTabGrid(grid, crossTab.gridKey, *crossTab.fields, file, cellScratch());
}

Status DSSpillStore::readGrid(CSFileBase& file, const CrossTabGridDescription& crossTab, RefPtr<DSCrossTabGrid>& grid,
                              bool wideStrings)
{
    if (crossTab.fields == nullptr)
        return reportError(SpillStoreError::gridRead, Status::notSupported);
    return readCrossTabGrid(file, m_format, wideStrings, crossTab.shape, crossTab.summaries, *crossTab.fields,
                            cellScratch(), grid);
}

// Cross-tab grids

void DSCrossTabSpillStore::releaseBuffers()
{
    SummaryScratch().swap(m_cellScratch);
    DSSpillStore::releaseBuffers();
}

SummaryScratch& DSCrossTabSpillStore::cellScratch()
{
    if (m_cellScratch.capacity() < cellScratchSize)
        m_cellScratch.reserve(cellScratchSize);
    return m_cellScratch;
}

} // namespace zentyr
