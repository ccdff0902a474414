// CSRichTextConverter moves paragraphs into a rich edit control and reads them back, reads rich text (RTF) into
// paragraphs through a hidden control of its own, reads HTML into paragraphs, and copies formatted content from one
// control to another. Page formatting and export use it to show rich text and HTML values; the text editor uses it to
// load and save the text being edited. Its users make it on the stack or as a member.
//
// In the control, paragraphs are separated by one carriage return, runs carry their font, colour and character
// spacing, and an embedded field shows as "{" + key + name + "}" with a hidden key (see CSRichTextCtrl). Paragraph
// formats travel as the control's paragraph formats.
//
// Everything goes through the control's messages with the extended character and paragraph format records, which
// every rich edit control of the second generation answers alike; its text object model is only asked to exist, as
// the mark of such a control.
#pragma once

#include "pages/text/rich/CSRichTextCtrl.h"
#include "support/objects/CSObject.h"

#include <string>
#include <string_view>

namespace zentyr {

class LogicalFont;
class RDFieldDefinition;
class RDFieldElement;
class RDParagraph;
class RDParagraphList;
class RDReportDefinition;

class CSRichTextConverter final : public CSObject
{
public:
    /// The paragraphs that it makes belong to `report`, whose font manager gives their fonts. RTF is read in `reader`
    /// when one is given, which lets a caller that reads many texts keep one hidden control for all of them.
    explicit CSRichTextConverter(RDReportDefinition& report, CSRichTextCtrl* reader = nullptr)
        : m_report(report), m_reader(reader ? *reader : m_control)
    {}

    // Each gives "Not supported." for a control without a text object model, and "Not implemented." when the
    // control refuses a change. A failure half-way leaves what was done so far.

    /// Appends the paragraphs to the control's text, registering their fields in its table.
    Status loadParagraphs(CSRichTextCtrl& control, const RDParagraphList& paragraphs);
    /// Replaces the list's paragraphs with those of the control. "Not supported." for a hidden key that names no
    /// field of the control.
    Status readParagraphs(RDParagraphList& paragraphs, CSRichTextCtrl& control);

    /// Replaces the list's paragraphs with those of an RTF text. A text that is no RTF is read as plain text.
    /// "Memory full." when no control can be made, and the status of a bad stored form when the control reads none
    /// of it.
    Status interpretRtf(RDParagraphList& paragraphs, std::wstring_view text);
    /// Appends the paragraphs of an HTML text, whose runs start in `defaultFont`.
    Status interpretHtml(RDParagraphList& paragraphs, std::wstring_view text, LogicalFont& defaultFont);

    /// Puts the field in place of the control's selection, which then covers it: in `fontColour`, or without one in
    /// the look of the text at the selection.
    Status insertField(CSRichTextCtrl& control, RDFieldDefinition& field, const RDFieldFormat& fieldFormat,
                       const RDFontColour* fontColour);
    /// As above, but the field is kept in the table of `table`, which anchors it when the text reaches it.
    Status insertField(CSRichTextCtrl& control, CSRichTextCtrl& table, RDFieldDefinition& field,
                       const RDFieldFormat& fieldFormat, const RDFontColour* fontColour);

    /// The whole formatted content and the selection of `from` replace those of `to`.
    Status copyAllFormatted(const CSRichTextCtrl& from, CSRichTextCtrl& to);
    /// The formatted selection of `from` replaces the selection of `to`, which then lies after the inserted text.
    Status copySelectionFormatted(const CSRichTextCtrl& from, CSRichTextCtrl& to);

private:
    Status loadParagraph(CSRichTextCtrl& control, ITextDocument& document, const RDParagraph& paragraph, bool first);
    Status loadField(CSRichTextCtrl& control, ITextDocument& document, const RDFieldElement& field);
    /// Shows the field from `start` on, up to `end`, registered in the table of `table`.
    Status placeField(CSRichTextCtrl& control, CSRichTextCtrl& table, ITextDocument& document,
                      const RDFieldElement& field, long start, long& end);
    Status readParagraph(CSRichTextCtrl& control, ITextDocument& document, const std::wstring& text, long start,
                         long end, RDParagraph& paragraph);
    Status appendRun(RDParagraph& paragraph, std::wstring text, const CHARFORMAT2W& format) const;
    /// The report's font for the control's format.
    Status readFont(const CHARFORMAT2W& format, LogicalFont*& font) const;
    static COLORREF colourOf(const CHARFORMAT2W& format);

    RDReportDefinition& m_report;
    /// Reads RTF unless the caller gives a control of its own; its window is made when first needed, and never
    /// shown.
    CSRichTextCtrl m_control;
    CSRichTextCtrl& m_reader;
};

} // namespace zentyr
