// PageRangeChoice is the page range of a page module's options (ExportPageRangeOptions): every page, or the pages from
// one number to another, as the job answers the engine's questions and encodes its options again.
#pragma once

#include "companions/export/common/FormatModule.h"
#include "interfaces/ExportModule.h"

#include <cstring>
#include <memory>
#include <new>

namespace zentyr {

class PageRangeChoice
{
public:
    /// Null options or a block of another size take every page.
    explicit PageRangeChoice(const ExportOptionBlock* options)
    {
        if (options && options->size == sizeof(ExportPageRangeOptions))
            std::memcpy(&m_options, options, sizeof m_options);
        m_options.hasRange = m_options.hasRange ? 1 : 0;
    }

    /// The ranges that the engine asks for: none means every page.
    std::uint16_t rangeCount() const { return m_options.hasRange ? 1 : 0; }
    void range(std::uint32_t& first, std::uint32_t& last) const
    {
        first = m_options.firstPage;
        last = m_options.lastPage;
    }
    /// The block, as raw memory of its own size that goes back to the module to be freed.
    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encode() const
    {
        return ownedOptionBlock(m_options);
    }

private:
    ExportPageRangeOptions m_options;
};

} // namespace zentyr
