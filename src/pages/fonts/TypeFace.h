// The fonts of a report that share one face. The FontManager owns it.
#pragma once

#include "pages/fonts/LogicalFont.h"

#include <map>

namespace zentyr {

class TypeFace final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(TypeFace, CSObject)

public:
    explicit TypeFace(FontFace face = {}) : m_face(std::move(face)) {}
    /// Tells the user of each font that is still in use. Such a font lives on, without a manager.
    ~TypeFace() override;

    const FontFace& face() const { return m_face; }
    void setManager(FontManager& manager);

    /// A new font is not yet realized.
    LogicalFont& findOrAddFont(const FontStyle& style);
    bool hasFont(const FontStyle& style) const { return m_fonts.contains(style); }
    /// Whether every font could be realized.
    bool realizeFonts(CSDrawContext& context);

    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

private:
    FontFace m_face;
    FontManager* m_manager = nullptr;
    std::map<FontStyle, RefPtr<LogicalFont>> m_fonts;
    std::vector<RefPtr<LogicalFont>> m_duplicates; ///< An archive may go on referring to those that it held twice.
};

} // namespace zentyr
