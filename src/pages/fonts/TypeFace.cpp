/*
 * Hands out one shared font for each style of a face from a map, and passes the manager, the
 * realizing and the loading of older archives on to those fonts.
 */
#include "pages/fonts/TypeFace.h"

#include "pages/fonts/FontMessages.h"
#include "support/collections/ArchivedLists.h"
#include "support/user/MessageBoxes.h"

namespace zentyr {

TypeFace::~TypeFace()
{
    for (const auto& [style, font] : m_fonts) {
        // The map holds one reference itself, so a count above 1 means that someone else still has
        // the font.
        if (font->getRefCount() > 1)
            showStatusMessageBox(FontError::stillInUse);
        font->m_manager = nullptr;
    }
}

void TypeFace::setManager(FontManager& manager)
{
    m_manager = &manager;
    for (const auto& [style, font] : m_fonts)
        font->m_manager = m_manager;
}

LogicalFont& TypeFace::findOrAddFont(const FontStyle& style)
{
    if (const auto found = m_fonts.find(style); found != m_fonts.end())
        return *found->second;

    const auto font = makeRef<LogicalFont>(m_face, style);
    font->m_manager = m_manager;
    return *m_fonts.emplace(style, font).first->second;
}

bool TypeFace::realizeFonts(CSDrawContext& context)
{
    bool allRealized = true;
    // The &= goes on after a failure, where a short-circuiting && would leave the fonts behind it
    // unrealized.
    for (const auto& [style, font] : m_fonts)
        allRealized &= font->realize(context);
    return allRealized;
}

Status TypeFace::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(fontLegacyVersion));
    std::uint16_t family = 0;
    std::uint16_t pitch = 0;
    RETURN_IF_ERROR(archive.read(m_face.name, family, pitch, unused<std::int16_t>(), unused<std::int16_t>()));
    // The archive holds two words for what is one byte here: 0x20 and 0x02 become 0x22.
    m_face.pitchAndFamily = static_cast<std::uint8_t>(family | pitch);

    std::vector<std::unique_ptr<LogicalFont>> loaded;
    RETURN_IF_ERROR(serializeObjects(archive, loaded));
    for (auto& owner : loaded) {
        if (!owner)
            continue;
        const RefPtr<LogicalFont> font(owner.release());
        font->m_face = m_face;
        // The first font of a style stays in the map and is the one that findOrAddFont returns.
        if (!m_fonts.emplace(font->style(), font).second)
            m_duplicates.push_back(font);
    }
    return Status::ok;
}

} // namespace zentyr
