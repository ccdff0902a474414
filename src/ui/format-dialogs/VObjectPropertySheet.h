// The Format Editor of report objects: a property sheet captioned "Format Editor" whose pages edit a working record
// of the object's (or the merged selection's) formats, and which makes one undoable command of what changed when the
// user presses OK. Nothing changes while it is open.
//
// Built over objects, the sheet holds the Common, Border and Hyperlink pages that every kind shows; the sheets of
// particular kinds add theirs. A selection's formats are merged first: an option on which every object agrees is set,
// any other is left clear, and its control indeterminate; the command then writes each object only what ends up set.
//
//     VObjectPropertySheet sheet(document, objects, owner);
//     RETURN_IF_ERROR(sheet.run());
//     std::unique_ptr<CSCommand> command = sheet.takeCommand(); // null after Cancel or without changes
//
// Built empty, for a sheet that binds its object itself (the subreport's), it adds no pages of its own. Its pages
// derive from VFormatEditorPage, which gives them the state record, the formula buttons (a formula that is set shows
// in bold, one that the selection does not share in italics) and whether the objects may be edited. The caption's font
// and colour are shared by the Font page and any page that shows a sample, through the sheet's FormatFontState.
#pragma once

#include "fields/FieldUse.h"
#include "framework/Handles.h"
#include "formula/FormatPropertyId.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/hyperlink-panels/VHyperLinkReportPartDrillDown.h"

#include <windows.h>

#include <cstdint>
#include <span>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class CSCommand;
class CSRichTextFieldEntry;
class RDAdornmentType;
class CSObject;
class FontManager;
class RDFieldDefinition;
class RDFieldManager;
class RDFormulaFieldDefinition;
class RDReportDocument;
class RDReportObject;
class RDReportObjectFormat;
} // namespace zentyr

namespace zentyr::ui {

class VBorderFormatPage;
class VCommonFormatPage;
class VHyperlinkFormatPage;
class VFormatObjectState;
enum class FormulaPresence;

/// The page that a sheet opens on, where it has it; a sheet without it opens on its first page.
enum class FormatStartPage : std::int32_t {
    common = 0,
    valueFormat = 1,
    border = 2,
    font = 3,
    picture = 4,
    hyperlink = 6,
    paragraph = 7,
};

/// What a drill-down from the objects can show: each section of the next lower part of the report that is shown and
/// holds objects, with the names of those that are shown and are no subreports. Empty unless every object lies in the
/// same part and can drill down: a field of a group that shows a database field, a formula, a summary or a group name,
/// or a chart or map of the report's groups.
DrillDownList buildDrillDownList(std::span<RDReportObject* const> objects);

/// The field is the special field of the horizontal page number, whose number format takes a prefix and a suffix.
bool showsHorizontalPageNumber(const RDFieldDefinition* field);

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
    /// Binds no object: the derived sheet adds its pages and makes its command.
    explicit VObjectPropertySheet(HWND parent);
    /// The same, under another caption.
    VObjectPropertySheet(std::wstring caption, HWND parent);
    /// Over one object, whose formats are the working copies.
    VObjectPropertySheet(RDReportDocument& document, RDReportObject& object, HWND parent,
                         FormatStartPage start = FormatStartPage::common);
    /// Over a selection, with its merged format and border.
    VObjectPropertySheet(RDReportDocument& document, std::vector<RDReportObject*> objects,
                         const RDReportObjectFormat& mergedFormat, const RDAdornmentType& mergedBorder,
                         bool canGrowAllowed, HWND parent, FormatStartPage start = FormatStartPage::common);
    ~VObjectPropertySheet() override;

    /// Whether the objects may be changed here; false shows their settings only.
    bool isEditAllowed() const { return m_editAllowed; }
    void setEditAllowed(bool allowed) { m_editAllowed = allowed; }
    bool isMultiple() const { return m_objects.size() > 1; }

    FormatFontState& fontState() { return m_font; }
    /// The record that the pages edit; null before the sheet is shown, and for a sheet built empty.
    VFormatObjectState* state() const { return m_state.get(); }
    /// The edited object, or the first of the selection; null for a sheet built empty.
    RDReportObject* firstObject() const { return m_objects.empty() ? nullptr : m_objects.front(); }
    std::span<RDReportObject* const> objects() const { return m_objects; }
    /// An object or a selected one is a field or text inside a cross-tab, lies in an OLAP heading, or is one: its
    /// place and size are the grid's.
    bool anyObjectLocked() const;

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

    /// Shows the sheet; after OK the command of the changes is made. Cancel gives Status::ok and no command, and so
    /// does a sheet whose state cannot be made.
    Status run();

    /// The Common page's display-string formula came (`present`) or went: a field's sheet takes away the page of its
    /// value's format, or brings it back before the Hyperlink page.
    virtual void displayStringChanged(bool present) { static_cast<void>(present); }

protected:
    /// Readies the state and the pages before the sheet is shown; false when it cannot open.
    virtual bool prepare();
    virtual bool createObjectState();
    virtual bool addPages();
    /// Compares the state with the objects and makes the command; null when nothing changed.
    virtual Status makeCommand(std::unique_ptr<CSCommand>& command);
    /// Adds the page, and makes it the start page when the sheet was asked to open on it.
    void addFormatPage(CSPropertyPage& page, FormatStartPage code);
    /// Adds the Common and Border pages over the state, together or one at a time.
    bool addCommonAndBorderPages();
    bool addCommonPage();
    bool addBorderPage();
    /// Adds the Hyperlink page last; `stringFields`: every object shows a string, so its value may be the address.
    bool addHyperlinkPage(bool stringFields = false);
    /// The state's report-part link: the object's, or the selection's when every object has the same or none; a
    /// selection whose links differ gets an empty one and leaves the hyperlink kind mixed.
    void prepareReportPartLink();
    /// Takes the Hyperlink page out of the sheet and puts it back last, after a page added since.
    void moveHyperlinkPageLast();
    /// The report's field manager; null without objects (default formats), which offers no formulas.
    RDFieldManager* fieldManager() const;
    /// The report's fonts and its printer's context, which lists them; null when the report has none.
    FontManager* fontManager() const;
    HDC printerDc() const;
    /// The narrowest of the objects, turned ones counted by their height.
    std::int32_t minObjectWidth() const;
    /// The state of a field embedded in the text that the sheet's one object is, from the element's font and colour
    /// and field format; the formula buttons edit the report's formulas, owned by that text. False when it cannot be
    /// made.
    bool createFieldElementState(CSRichTextFieldEntry& element);

    FormatFontState m_font;
    RDReportDocument* m_document = nullptr;
    std::vector<RDReportObject*> m_objects;
    /// The formats as the sheet opened: the object's own, or the selection's merged ones.
    std::unique_ptr<RDReportObjectFormat> m_workingFormat;
    std::unique_ptr<RDAdornmentType> m_workingBorder;
    std::unique_ptr<VFormatObjectState> m_state;
    bool m_canGrowAllowed = true;
    FormatStartPage m_start = FormatStartPage::common;

private:
    FormulaContext m_formulaContext;
    bool m_editAllowed = true;
    std::unique_ptr<CSCommand> m_command;
    std::unique_ptr<VCommonFormatPage> m_commonPage;
    std::unique_ptr<VBorderFormatPage> m_borderPage;
    std::unique_ptr<VHyperlinkFormatPage> m_hyperlinkPage;
};

class VFormatEditorPage : public CSPropertyPage
{
public:
    VFormatEditorPage(VObjectPropertySheet& sheet, unsigned templateId) : CSPropertyPage(templateId), m_sheet(sheet) {}

    /// Takes the sheet's state record and the report's field manager (none for default formats, which offer no
    /// condition formulas). Pages that load from the state override it.
    virtual bool init(VFormatObjectState* state, RDFieldManager* fields);
    void setFieldDefinition(RDFieldDefinition* field) { m_fieldDefinition = field; }
    void setReportObject(RDReportObject* object) { m_reportObject = object; }

protected:
    /// Shows on the formula button whether its formula is set, or differs among the objects formatted together: a
    /// bold caption for a set formula, an italic one for a mixed one.
    void showFormulaButton(int buttonId, bool set);
    void showFormulaButton(int buttonId, FormulaPresence presence);
    /// Opens the format formula editor on the formula of the property; `formula` is the page's copy, which the editor
    /// may make when there is none. False when nothing was edited.
    bool editFormula(FormatPropertyId property, RDFormulaFieldDefinition*& formula);

    bool isEditAllowed() const { return m_sheet.isEditAllowed(); }

    VObjectPropertySheet& m_sheet;
    VFormatObjectState* m_state = nullptr;
    RDFieldManager* m_fieldManager = nullptr;
    RDFieldDefinition* m_fieldDefinition = nullptr;
    RDReportObject* m_reportObject = nullptr;

private:
    FontHandle m_boldFont;
    FontHandle m_italicFont;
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
