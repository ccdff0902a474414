// The font and the colour of a text. The field object or the paragraph element that shows the text owns it.
#pragma once

#include "formats/ConditionalFormat.h"
#include "formats/object/HighlightingFormulas.h"
#include "pages/fonts/LogicalFont.h"

#include <unknwn.h>

namespace zentyr {

class FontManager;

class RDFontColourInstance : public RDFormatOptionsBase
{
    DECLARE_PERSISTENT_CLASS(RDFontColourInstance, RDFormatOptionsBase)

public:
    // The bits of conditionChangedFlags
    static constexpr std::uint32_t colourChanged = 0x1;
    static constexpr std::uint32_t fontChanged = 0x2;

    explicit RDFontColourInstance(LogicalFont* font = nullptr, COLORREF textColour = RGB(0, 0, 0))
        : RDFormatOptionsBase(table), colour(textColour), m_font(font)
    {}

    /// Whether a page needs only one record for both. The fonts may be of different reports.
    bool operator==(const RDFontColourInstance& other) const;

    COLORREF colour;
    std::uint32_t conditionChangedFlags = 0;

    LogicalFont* getFont() const { return m_font.get(); }
    void setFont(LogicalFont* font) { m_font.reset(font); }
    /// Without a font, its mask is empty.
    CSCharFormat getCharFormat() const { return m_font ? m_font->getCharFormat() : CSCharFormat{}; }

    Status writeExportRecord(CSRecordStream& stream) const;
    Status storeToArchive(CSArchive& archive) const override;
    Status loadFromArchive(CSArchive& archive, RDFieldManager& fields) override;
    Status serialize(CSArchive& archive) override;

    /// With the font and colour of a repository object; formulas are not exchanged. An import leaves the items of the
    /// font that `keepMask` marks (see CSCharFormat) as they are.
    HRESULT exportToExternal(IUnknown* target) const;
    HRESULT importFromExternal(IUnknown* target, FontManager* fonts, std::uint32_t keepMask, bool keepColour);

    static const FormatTable table;

private:
    RefPtr<LogicalFont> m_font;
};

class RDFontColour final : public ConditionalFormat<RDFontColourInstance>
{
    DECLARE_PERSISTENT_CLASS(RDFontColour, RDFontColourInstance)

public:
    using ConditionalFormat::ConditionalFormat;
    RDFontColour() = default;
    RDFontColour(LogicalFont* font, COLORREF textColour) : ConditionalFormat(RDFontColourInstance(font, textColour)) {}

    /// Both give the last failure to compile.
    Status generateHighlightingFormulas(const HighlightingSource& source);
    Status recompileHighlightingFormulas() const { return m_highlighting.recompile(); }
    /// For a run-time copy: the formulas generated for the design format.
    void shareHighlightingFormulas(const RDFontColour& design) { m_highlighting.share(design.m_highlighting); }

    bool hasCompiledConditions() const override { return conditions().hasCompiled() || !m_highlighting.empty(); }
    void visitConditionFormulas(FieldCollector& collector) const override;

    /// Status::notSupported without a font.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, RDFieldManager& fields) override;

private:
    Status applyConditions(RDFontColourInstance& instance, DSRecordWindow& record,
                           const FLFormatContext& context) const override;

    HighlightingFormulas m_highlighting;
};

} // namespace zentyr
