// Paragraphs written out as text, so that a test states the runs it expects by hand:
//     "<align,direction>" for each paragraph, then each run as [text|face|size|weight|effects|colour]
// with sizes in twips, effects as the letters i (italic), u (underline) and s (strike-out), and the colour as RRGGBB.
#pragma once

#include "model/objects/text/RDParagraphList.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/text/RDFieldElement.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/RDTextElement.h"

#include <cstdio>
#include <string>

namespace zentyr::test {

inline std::wstring describeRun(const RDParagraphElement& element)
{
    const LogicalFont* font = element.getFont();
    std::wstring effects;
    if (font && font->style().italic)
        effects += L'i';
    if (font && font->style().underline)
        effects += L'u';
    if (font && font->style().strikeOut)
        effects += L's';
    const COLORREF colour = element.getColour();
    wchar_t rgb[8];
    std::swprintf(rgb, 8, L"%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    if (element.isFieldElement())
        return L"[field " + element.getText() + L"|" + rgb + L"]";
    return L"[" + element.getText() + L"|" + (font ? font->getFaceName() : L"?") + L"|" +
           std::to_wstring(font ? font->style().size : 0) + L"|" + std::to_wstring(font ? font->style().weight : 0) +
           L"|" + effects + L"|" + rgb + L"]";
}

inline std::wstring describeParagraphs(const RDParagraphList& list)
{
    std::wstring text;
    for (const auto& paragraph : list.paragraphs()) {
        text += L"<" + std::to_wstring(static_cast<int>(paragraph->style().alignment)) + L"," +
                std::to_wstring(static_cast<int>(paragraph->style().readingOrder)) + L">";
        for (const auto& element : paragraph->elements())
            text += describeRun(*element);
    }
    return text;
}

} // namespace zentyr::test
