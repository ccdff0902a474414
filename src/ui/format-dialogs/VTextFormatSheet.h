// The "Text Format" sheet of a text object edited in place: the Font, Paragraph and Tabs pages over the editor's
// selection, whose OK writes back to the editor only the groups that changed. The editor's own history takes the
// change, as any edit in it; nothing reaches the report until the editing ends.
//
//     VTextFormatSheet sheet(request);
//     RETURN_IF_ERROR(sheet.run());      // Cancel changes nothing
#pragma once

#include "model/objects/text/RDParagraphFormat.h"
#include "pages/text/RDTabStop.h"
#include "support/strings/CSCharFormat.h"
#include "support/user/DialogRegistry.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

#include <memory>
#include <vector>

namespace zentyr {
class CSRichTextFieldEntry;
}

namespace zentyr::ui {

class VFontFormatPage;
class VParagraphFormatPage;
class VTabsFormatPage;

class VTextFormatSheet final : public VObjectPropertySheet
{
public:
    explicit VTextFormatSheet(TextFormatRequest& request);
    ~VTextFormatSheet() override;

    /// Shows the sheet, and after OK writes the changed groups to the editor.
    Status run();

private:
    bool prepare() override;
    /// Writes the groups that the pages changed; false when none did.
    bool apply();
    /// What OK leaves of the Font page: the character items and colour that changed, and whether anything did.
    bool takeFontChanges(CSCharFormat& charFormat, COLORREF& colour, std::int32_t& spacing) const;
    /// The embedded field takes the fonts and formulas of the Font page and, for a string, the Paragraph page's
    /// text interpretation, formulas and paragraph options.
    void applyToElement(const CSCharFormat& charFormat, COLORREF colour, bool fontChanged);

    TextFormatRequest& m_request;
    /// The selection is this one embedded field.
    CSRichTextFieldEntry* m_element = nullptr;
    /// The field shows text, which the Paragraph page interprets.
    bool m_isStringField = false;
    CSCharFormat m_charFormat;
    COLORREF m_colour;
    /// Twips; `mixedSpacing` when the selection's characters differ in it.
    std::int32_t m_spacing;
    RDParagraphFormat m_paragraph;
    std::vector<RDTabStop> m_tabStops;
    std::unique_ptr<VFontFormatPage> m_fontPage;
    std::unique_ptr<VParagraphFormatPage> m_paragraphPage;
    std::unique_ptr<VTabsFormatPage> m_tabsPage;
};

/// The runner of the Text Format sheet.
Status runTextFormatSheet(TextFormatRequest& request);

} // namespace zentyr::ui
