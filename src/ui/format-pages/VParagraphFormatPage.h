// The Paragraph page of the Format Editor's text and field sheets: the three indents in the user's unit, the line
// spacing (a multiple of the font's, or exact points), the reading order, the horizontal alignment and, for string
// fields, the text interpretation with the formulas of it and of the reading order. What a selection does not share
// starts blank and stays so unless the user fills it. The host chooses the groups that the page shows.
//
//     VParagraphFormatPage paragraph(sheet);
//     paragraph.initParagraph(fields, {.indentsAllowed = true, .alignmentShown = true}, format, width, formulas);
//     ... after OK: paragraph.values().format
#pragma once

#include "model/objects/text/RDParagraphFormat.h"
#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

namespace zentyr {
class RDStringFieldFormat;
}

namespace zentyr::ui {

struct ParagraphPageSetup
{
    bool indentsAllowed = true;
    bool alignmentShown = false;
    bool interpretationShown = false;
    bool readingOrderShown = true;
    /// The width that the indents must fit in.
    Twips availableWidth = 0;
};

struct ParagraphPageValues
{
    RDParagraphFormat format;
    /// 0 none, 1 RTF, 2 HTML; -1 blank.
    int textInterpretation = -1;
};

class VParagraphFormatPage final : public VFormatEditorPage
{
public:
    explicit VParagraphFormatPage(VObjectPropertySheet& sheet);

    /// `formulas`, the string format whose text interpretation and reading order formulas the buttons edit, may be
    /// null, and so may `fields`: both hide the buttons.
    void initParagraph(VFormatObjectState* state, RDFieldManager* fields, const ParagraphPageSetup& setup,
                       const ParagraphPageValues& values, RDFormatOptionsBase* formulas);
    /// The values as OK left them: a group left blank is out of the mask.
    const ParagraphPageValues& values() const { return m_values; }
    bool wasInitialised() const { return m_initialised; }

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void arrangeGroups();
    void loadValues();
    Status exchangeIndents(DataExchange& exchange);
    Status exchangeSpacing(DataExchange& exchange);
    void showSpacingUnit(int kind);
    void editFormula(int buttonId);
    void showFormulaButtons();

    ParagraphPageSetup m_setup;
    ParagraphPageValues m_values;
    RDFormatOptionsBase* m_formulaFormat = nullptr;
    FormatControls m_formulas;
    double m_firstLine = -1;
    double m_left = -1;
    double m_right = -1;
    int m_alignment = -1;
    int m_spacingKind = -1;
    double m_spacingValue = -1;
    int m_readingOrder = -1;
    bool m_initialised = false;
};

/// A string format takes the groups that the values set, and the text interpretation unless it is blank (-1). The
/// others leave its mask when `clearBlank` is set, and are kept otherwise.
void takeParagraphValues(RDStringFieldFormat& string, const ParagraphPageValues& values, bool clearBlank);

} // namespace zentyr::ui
