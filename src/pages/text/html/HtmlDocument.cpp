/*
 * Runs one text through HTML Tidy and answers questions about the resulting tree. The constructor
 * takes the process-wide lock before it creates the Tidy document, findBody and textOf read the
 * tree, and the destructor frees it while the lock is still held.
 */
#include "pages/text/html/HtmlDocument.h"

#include <cstring>

namespace zentyr {
namespace {

std::mutex& parserLock()
{
    static std::mutex lock;
    return lock;
}

// Tidy's own results: below zero it could not parse at all.
constexpr int severeError = 0;

TidyNode findChildElement(TidyNode parent, const char* name)
{
    for (TidyNode child = tidyGetChild(parent); child; child = tidyGetNext(child)) {
        const ctmbstr childName = tidyNodeGetName(child);
        if (tidyNodeGetType(child) == TidyNode_Start && childName && std::strcmp(childName, name) == 0)
            return child;
    }
    return nullptr;
}

} // namespace

// Members are initialised in the order the class declares them, so the lock must stay declared
// before the document for tidyCreate to run under it. The lock is also the last of them to go.
HtmlDocument::HtmlDocument(std::string_view utf8) : m_lock(parserLock()), m_document(tidyCreate())
{
    tidyBufInit(&m_diagnostics);
    if (!m_document)
        return;
    // The parser's diagnostics are of no use to a report: they go into a buffer that is thrown away.
    tidySetErrorBuffer(m_document, &m_diagnostics);
    tidyOptSetBool(m_document, TidyShowWarnings, no);
    tidyOptSetBool(m_document, TidyQuiet, yes);
    tidySetInCharEncoding(m_document, "utf8");
    const std::string text(utf8.substr(0, utf8.find('\0')));
    // Tidy's results 1 and 2, for warnings and errors, still count as parsed.
    m_parsed = tidyParseString(m_document, text.c_str()) >= severeError;
}

HtmlDocument::~HtmlDocument()
{
    if (m_document)
        tidyRelease(m_document);
    tidyBufFree(&m_diagnostics);
}

TidyNode HtmlDocument::findBody() const
{
    if (!m_document || !m_parsed)
        return nullptr;
    const TidyNode html = findChildElement(tidyGetRoot(m_document), "html");
    return html ? findChildElement(html, "body") : nullptr;
}

std::string HtmlDocument::textOf(TidyNode node) const
{
    TidyBuffer value;
    tidyBufInit(&value);
    std::string text;
    if (tidyNodeGetValue(m_document, node, &value) && value.bp)
        text.assign(reinterpret_cast<const char*>(value.bp), value.size);
    tidyBufFree(&value);
    return text;
}

} // namespace zentyr
