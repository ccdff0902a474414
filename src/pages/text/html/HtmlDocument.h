// The tree that the HTML Tidy library makes of a UTF-8 text, held for the time it is walked.
//
// The library keeps process-wide tables that it sets up and releases around every parse, so one lock serialises every
// parse in the process: it is taken when the document is made and released when it is destroyed. A document lives on
// the stack of the one walk that reads it.
#pragma once

#include <tidy.h>
#include <tidybuffio.h>

#include <mutex>
#include <string>
#include <string_view>

namespace zentyr {

class HtmlDocument
{
public:
    /// Parses `utf8`, which ends at its first zero byte if it has one.
    explicit HtmlDocument(std::string_view utf8);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    /// The "body" element of the root's "html" element; null when the parse gave no document or either is missing.
    TidyNode findBody() const;

    /// The characters of a text node as the parser read them, entities decoded, in UTF-8.
    std::string textOf(TidyNode node) const;

private:
    std::unique_lock<std::mutex> m_lock;
    TidyBuffer m_diagnostics{};
    TidyDoc m_document = nullptr;
    bool m_parsed = false;
};

} // namespace zentyr
