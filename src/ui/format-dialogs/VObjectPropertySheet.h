// The Format Editor of report objects: a property sheet captioned "Format Editor" whose pages edit copies of an
// object's settings, and which makes one undoable command of what changed when the user presses OK. Nothing changes
// while it is open.
//
// The pages derive from VFormatEditorPage, which gives them the editor's formula buttons (a formula that is set shows
// in bold) and whether the objects may be edited. The caption's font and colour are shared by the Font page and any
// page that shows a sample, through the sheet's FormatFontState.
//
//     VSubreportPropertySheet sheet(document, subreport, owner);
//     RETURN_IF_ERROR(sheet.run());
//     std::unique_ptr<CSCommand> command = sheet.takeCommand(); // null after Cancel or without changes
#pragma once

#include "fields/FieldUse.h"
#include "framework/Handles.h"
#include "formula/FormatPropertyId.h"
#include "ui/dialogs/CSPropertySheet.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace zentyr {
class CSCommand;
class CSObject;
class RDFieldDefinition;
class RDFieldManager;
class RDFormulaFieldDefinition;
} // namespace zentyr

namespace zentyr::ui {

/// The font and text colour being edited, and the font that shows them.
struct FormatFontState
{
    /// The face and style; the height is `points`.
    LOGFONTW font{};
    int points = 10;
    COLORREF colour = RGB(0, 0, 0);
    /// Told when the Font page or a page that keeps them in step changes them.
    std::function<void()> onChange;

    bool underline() const { return font.lfUnderline != 0; }
    void setUnderline(bool on) { font.lfUnderline = on ? TRUE : FALSE; }
    /// A font of the state's face, style and underline, `pixelHeight` pixels high.
    FontHandle makeFont(int pixelHeight) const;
};

class VObjectPropertySheet : public CSPropertySheet
{
public:
    explicit VObjectPropertySheet(HWND parent);
    ~VObjectPropertySheet() override;

    /// Whether the objects may be changed here; false shows their settings only.
    bool isEditAllowed() const { return m_editAllowed; }
    void setEditAllowed(bool allowed) { m_editAllowed = allowed; }

    FormatFontState& fontState() { return m_font; }

    /// What the formula buttons' formulas belong to: the report's fields, the object formatted and the field it shows.
    struct FormulaContext
    {
        RDFieldManager* fields = nullptr;
        CSObject* owner = nullptr;
        RDFieldDefinition* shownField = nullptr;
        /// The sheet formats several objects at once.
        bool multiple = false;
    };
    const FormulaContext& formulaContext() const { return m_formulaContext; }
    void setFormulaContext(const FormulaContext& context) { m_formulaContext = context; }

    /// After OK: the command of the changes, or null when nothing changed.
    std::unique_ptr<CSCommand> takeCommand() { return std::move(m_command); }

    /// Shows the sheet; after OK the command of the changes is made. Cancel gives Status::ok and no command.
    Status run();

protected:
    /// Compares the pages with the objects and makes the command; null when nothing changed.
    virtual Status makeCommand(std::unique_ptr<CSCommand>& command) = 0;

    FormatFontState m_font;

private:
    FormulaContext m_formulaContext;
    bool m_editAllowed = true;
    std::unique_ptr<CSCommand> m_command;
};

class VFormatEditorPage : public CSPropertyPage
{
public:
    VFormatEditorPage(VObjectPropertySheet& sheet, unsigned templateId) : CSPropertyPage(templateId), m_sheet(sheet) {}

protected:
    /// Shows on the formula button whether its formula is set.
    void showFormulaButton(int buttonId, bool set);
    /// Opens the format formula editor on the formula of the property; `formula` is the page's copy, which the editor
    /// may make when there is none. False when nothing was edited.
    bool editFormula(FormatPropertyId property, RDFormulaFieldDefinition*& formula);

    bool isEditAllowed() const { return m_sheet.isEditAllowed(); }

    VObjectPropertySheet& m_sheet;

private:
    FontHandle m_boldFont;
    /// The use of the formula last edited that the workshop gave the page, kept while the page may still store it.
    FieldUse m_editedFormula;
};

/// The Font page of the Format Editor: the caption's face and size, its underline and its colour.
class VFormatFontPage final : public VFormatEditorPage
{
public:
    explicit VFormatFontPage(VObjectPropertySheet& sheet);

    void setColour(COLORREF colour);
    void setUnderline(bool on);

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void showState();
    void chooseColour();

    BrushHandle m_swatch;
};

} // namespace zentyr::ui
