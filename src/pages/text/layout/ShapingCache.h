// What one font remembers about shaping on the report's printer: the script processor's own caches, and the texts that
// were shaped lately. The font owns it, and drops it when it is realized again.
//
// Reports show the same words over and over, so most texts are found here and cost no call into the system.
#pragma once

#include "pages/text/layout/ShapedText.h"

#include <unordered_map>

namespace zentyr {

class ShapingCache
{
public:
    ShapingCache() = default;
    ShapingCache(const ShapingCache&) = delete;
    ShapingCache& operator=(const ShapingCache&) = delete;
    ~ShapingCache();

    SCRIPT_CACHE& forMeasuring() { return m_measuring; }
    /// Kept apart, so that no measure of a screen ever gets into the printer's.
    SCRIPT_CACHE& forDrawing() { return m_drawing; }

    /// Null when the text has not been shaped, or has been forgotten.
    RefPtr<const ShapedText> find(const ShapingRequest& request);
    /// A long text is unlikely to come again, and is not kept.
    void remember(const RefPtr<const ShapedText>& text);

private:
    struct Hash
    {
        std::size_t operator()(const ShapingRequest& request) const
        {
            return std::hash<std::wstring_view>()(request.text) ^ request.analysisBits();
        }
    };

    /// Each key borrows the text of its value.
    using Generation = std::unordered_map<ShapingRequest, RefPtr<const ShapedText>, Hash>;

    SCRIPT_CACHE m_measuring = nullptr;
    SCRIPT_CACHE m_drawing = nullptr;
    // When the recent texts are too many they become the older ones, so a text is forgotten only after long disuse.
    Generation m_recent;
    Generation m_older;
};

} // namespace zentyr
