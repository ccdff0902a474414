// The Format Editor of text objects: the shared pages with a Font page and a Paragraph page, over one text or a
// selection of texts, whose OK makes one "Format Object" command of the text options, font, colour, spacing and
// paragraph format that changed, with the common format and border.
//
//     VTextPropertySheet sheet(document, objects, owner);
//     RETURN_IF_ERROR(sheet.run());
//     std::unique_ptr<CSCommand> command = sheet.takeCommand();
#pragma once

#include "ui/format-dialogs/TextSelectionValues.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

#include <memory>
#include <vector>

namespace zentyr::ui {

class VFontFormatPage;
class VParagraphFormatPage;

class VTextPropertySheet : public VObjectPropertySheet
{
public:
    /// Over the text objects; `kind` is FormatObjectKind::text for one text and a selection of texts.
    VTextPropertySheet(RDReportDocument& document, std::vector<RDReportObject*> objects, HWND parent,
                       FormatStartPage start = FormatStartPage::common);
    ~VTextPropertySheet() override;

    VFontFormatPage& fontPage() { return *m_fontPage; }

protected:
    bool createObjectState() override;
    bool addPages() override;
    Status makeCommand(std::unique_ptr<CSCommand>& command) override;

    /// The kind that the sheet edits.
    virtual FormatObjectKind textKind() const;
    /// Whether the Paragraph page is shown, and whether it shows the alignment.
    virtual bool showsParagraph() const { return true; }
    virtual bool showsParagraphAlignment() const { return true; }

    /// The merged values as the sheet opened.
    TextSelectionValues m_opened;

private:
    std::unique_ptr<VFontFormatPage> m_fontPage;
    std::unique_ptr<VParagraphFormatPage> m_paragraphPage;
};

} // namespace zentyr::ui
