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

    TextFormatRequest& m_request;
    CSCharFormat m_charFormat;
    COLORREF m_colour;
    RDParagraphFormat m_paragraph;
    std::vector<RDTabStop> m_tabStops;
    std::unique_ptr<VFontFormatPage> m_fontPage;
    std::unique_ptr<VParagraphFormatPage> m_paragraphPage;
    std::unique_ptr<VTabsFormatPage> m_tabsPage;
};

/// The runner of the Text Format sheet.
Status runTextFormatSheet(TextFormatRequest& request);

} // namespace zentyr::ui
