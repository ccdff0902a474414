#include "framework/KeptFonts.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <vector>

namespace zentyr {
namespace {

/// A font selected into a memory context of its own, which keeps it loaded while both last.
struct KeptFont
{
    LOGFONTW font;
    HDC dc;
    HFONT handle;
    HGDIOBJ replaced;
};

class FontKeeper
{
public:
    FontKeeper() = default;
    FontKeeper(const FontKeeper&) = delete;
    FontKeeper& operator=(const FontKeeper&) = delete;
    ~FontKeeper()
    {
        for (const KeptFont& each : m_kept) {
            SelectObject(each.dc, each.replaced);
            DeleteObject(each.handle);
            DeleteDC(each.dc);
        }
    }

    void keep(const LOGFONTW& font)
    {
        const std::lock_guard lock(m_mutex);
        for (const KeptFont& each : m_kept)
            if (same(each.font, font))
                return;
        if (static_cast<int>(m_kept.size()) >= keptFontLimit)
            return;
        const HDC dc = CreateCompatibleDC(nullptr);
        if (!dc)
            return;
        // Not through CreateFontIndirectW, which a module may route through here.
        ENUMLOGFONTEXDVW described{};
        described.elfEnumLogfontEx.elfLogFont = font;
        const HFONT handle = CreateFontIndirectExW(&described);
        const HGDIOBJ replaced = handle ? SelectObject(dc, handle) : nullptr;
        if (!replaced) {
            if (handle)
                DeleteObject(handle);
            DeleteDC(dc);
            return;
        }
        m_kept.push_back({font, dc, handle, replaced});
    }

private:
    /// As the system tells fonts apart: every field alike, the face's name in any case.
    static bool same(const LOGFONTW& one, const LOGFONTW& other)
    {
        return std::memcmp(&one, &other, offsetof(LOGFONTW, lfFaceName)) == 0 &&
               lstrcmpiW(one.lfFaceName, other.lfFaceName) == 0;
    }

    std::mutex m_mutex;
    std::vector<KeptFont> m_kept;
};

} // namespace

void keepFontLoaded(const LOGFONTW& font)
{
    static FontKeeper keeper;
    keeper.keep(font);
}

} // namespace zentyr
