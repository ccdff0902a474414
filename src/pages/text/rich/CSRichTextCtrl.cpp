#include "pages/text/rich/CSRichTextCtrl.h"

#include <richole.h>

#include <charconv>

namespace zentyr {
namespace {

// The text object model's document, which riched20 does not name in its headers.
constexpr IID textDocumentId = {0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};

} // namespace

CSRichTextCtrl::CSRichTextCtrl() = default;

CSRichTextCtrl::~CSRichTextCtrl()
{
    // The entries' ranges belong to the window's document: they go first.
    m_fields.clear();
    destroyWindow();
}

std::wstring CSRichTextCtrl::registerField(RDFieldDefinition& field, const RDFieldFormat& fieldFormat,
                                           const RDFontColour& fontColour)
{
    m_fields.push_back(std::make_unique<CSRichTextFieldEntry>(field, fieldFormat, fontColour));
    return std::to_wstring(m_fields.size());
}

CSRichTextFieldEntry* CSRichTextCtrl::findField(std::wstring_view key) const
{
    if (key.empty() || key.size() > 9 || key.front() == L'0')
        return nullptr;
    std::size_t number = 0;
    for (const wchar_t digit : key) {
        if (digit < L'0' || digit > L'9')
            return nullptr;
        number = number * 10 + static_cast<std::size_t>(digit - L'0');
    }
    return number <= m_fields.size() ? m_fields[number - 1].get() : nullptr;
}

CSRichTextFieldEntry* CSRichTextCtrl::findFieldAt(long position) const
{
    for (const auto& entry : m_fields) {
        long start = 0;
        long end = 0;
        ITextRange* range = entry->getRange();
        if (range && SUCCEEDED(range->GetStart(&start)) && SUCCEEDED(range->GetEnd(&end)) && start <= position &&
            position < end)
            return entry.get();
    }
    return nullptr;
}

ComPtr<ITextDocument> CSRichTextCtrl::getTextDocument() const
{
    ComPtr<IRichEditOle> ole;
    if (!sendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(ole.put())) || !ole)
        return nullptr;
    ComPtr<ITextDocument> document;
    if (FAILED(ole->QueryInterface(textDocumentId, reinterpret_cast<void**>(document.put()))))
        return nullptr;
    return document;
}

} // namespace zentyr
