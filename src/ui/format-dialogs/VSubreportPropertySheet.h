// The Format Editor of one subreport object: the report objects' sheet with a Font page and the Subreport page (the
// subreport's name, on-demand, re-import and suppress-blank options, and the formulas of the on-demand caption and of
// the preview tab's caption), whose OK makes one "Format Object" command of every change.
#pragma once

#include "fields/FieldUse.h"
#include "designer/commands/format/RDFormatSubreportObjectCommand.h"
#include "formula/FormulaKind.h"
#include "ui/dialogs/ControlBindings.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

#include <memory>
#include <string>

namespace zentyr {
class RDReportDocument;
class RDSubreportObject;
} // namespace zentyr

namespace zentyr::ui {

/// What the Subreport page holds of one object: the values of its bound controls, and its own copies of the caption
/// formulas, compared with the object at OK.
struct SubreportPageValues
{
    struct Caption
    {
        /// The page's copy of the object's formula, used while the page holds it; null when the object has none and
        /// none was made here.
        FieldUse formula;
        std::wstring text;
        FormulaSyntax syntax{};
    };

    SubreportPageValues();

    /// The name, on-demand, suppress-blank and re-import options, and the caption formulas' buttons.
    BoundControls<RDSubreportObject> controls;
    bool nameChanged = false;
    Caption onDemandCaption;
    Caption previewTabCaption;

    /// The values of the object, with copies of its caption formulas.
    static SubreportPageValues of(const RDSubreportObject& object);
    /// Whether OK would change the object: an edited name, another option, or a caption whose text or syntax
    /// differs (a missing formula counts as empty text of syntax 0).
    bool differFrom(const RDSubreportObject& object) const;
    /// What the values make of the object, for its format command.
    SubreportFormatChange change() const;
    /// The caption that the formula button edits.
    Caption& captionOf(int buttonId);
};

class VSubreportFormatPage final : public VFormatEditorPage
{
public:
    VSubreportFormatPage(VObjectPropertySheet& sheet, RDSubreportObject& object, VFormatFontPage& fontPage);
    ~VSubreportFormatPage() override;

    SubreportPageValues& values() { return m_values; }
    /// Writes the on-demand, suppress-blank and re-import options to the object at once, without a command.
    void applyTo(RDSubreportObject& object) const;

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void showOnDemand();
    void editCaption(int buttonId);
    void showSample();

    RDSubreportObject& m_object;
    VFormatFontPage& m_fontPage;
    SubreportPageValues m_values;
    FontHandle m_sampleFont;
};

class VSubreportPropertySheet final : public VObjectPropertySheet
{
public:
    VSubreportPropertySheet(RDReportDocument& document, RDSubreportObject& object, HWND parent);
    ~VSubreportPropertySheet() override;

    VSubreportFormatPage& subreportPage() { return *m_subreportPage; }
    VFormatFontPage& fontPage() { return *m_fontPage; }

protected:
    Status makeCommand(std::unique_ptr<CSCommand>& command) override;

private:
    RDReportDocument& m_document;
    RDSubreportObject& m_object;
    /// The object's font and colour when the sheet opened.
    LOGFONTW m_originalFont{};
    COLORREF m_originalColour = 0;
    std::unique_ptr<VFormatFontPage> m_fontPage;
    std::unique_ptr<VSubreportFormatPage> m_subreportPage;
};

/// Runs the Format Editor of the object: `command` is the change after OK, null after Cancel or without changes.
Status runSubreportFormatSheet(HWND parent, RDSubreportObject& object, std::unique_ptr<CSCommand>& command);

} // namespace zentyr::ui
