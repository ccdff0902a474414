// The Format Editor of field objects: the shared pages with a Font page and the page of the value type's format (the
// number, date and time or Boolean styles, or the Paragraph page of a string), over one field or a selection of
// fields. A selection whose fields' value types differ gets no value page. OK makes one "Format Object" command of
// the field format, the font and colour and the common format and border that changed.
//
//     VFieldPropertySheet sheet(document, fields, owner);
//     RETURN_IF_ERROR(sheet.run());
#pragma once

#include "fields/ValueType.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "support/strings/CSCharFormat.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

#include <memory>
#include <optional>
#include <vector>

namespace zentyr::ui {

class VFontFormatPage;
class VParagraphFormatPage;

class VFieldPropertySheet final : public VObjectPropertySheet
{
public:
    VFieldPropertySheet(RDReportDocument& document, std::vector<RDReportObject*> fields, HWND parent,
                        FormatStartPage start = FormatStartPage::common);
    ~VFieldPropertySheet() override;

    /// The canonical value type that the fields share, or ValueType::unknown.
    ValueType valueType() const { return m_valueType; }
    /// The page of the value type's format, or null.
    VFormatEditorPage* valuePage() const { return m_valuePage.get(); }

    /// A display string shows instead of the value: the page of the value's format (a string's Paragraph page) goes
    /// while the formula is present, and comes back before the Hyperlink page.
    void displayStringChanged(bool present) override;

protected:
    bool createObjectState() override;
    bool addPages() override;
    Status makeCommand(std::unique_ptr<CSCommand>& command) override;

private:
    void addValuePage();
    /// The page that addValuePage made, added or not.
    CSPropertyPage* valueFormatPage() const;
    /// Writes the Font page's spacing and the Paragraph page's values into the state's string format.
    void takeStringPages();

    ValueType m_valueType = ValueType::unknown;
    RDFieldFormat m_fieldFormat;
    RDFontColour m_fontColour;
    CSCharFormat m_charFormat;
    std::optional<COLORREF> m_colour;
    std::unique_ptr<VFontFormatPage> m_fontPage;
    std::unique_ptr<VFormatEditorPage> m_valuePage;
    std::unique_ptr<VParagraphFormatPage> m_paragraphPage;
};

} // namespace zentyr::ui
