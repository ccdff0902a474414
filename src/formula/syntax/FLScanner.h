// Turns the text of one formula into tokens, and resolves every name in it. The base of the parsers.
//
// Only the first error of a parse counts. From then on every token is `invalid`, which ends every loop of the parsers:
// so they need no test after each step, and whatever they still build is thrown away.
#pragma once

#include "formula/FormulaSource.h"
#include "formula/syntax/FLParseNode.h"
#include "formula/syntax/FLTextSource.h"
#include "support/Status.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class FLFormulaInterface;

class FLScanner
{
public:
    FLScanner(const FLScanner&) = delete;
    FLScanner& operator=(const FLScanner&) = delete;

protected:
    struct Declaration
    {
        std::wstring name;
        FormulaType type;
        VariableScope scope;
    };

    /// `source` must outlive the scanner. There is no token before the first `nextToken`.
    FLScanner(FLFormulaInterface& host, const FormulaSource& source);
    ~FLScanner() = default;

    const FormulaSource& source() const { return m_source; }
    const FLToken& token() const { return m_token; }
    bool at(NodeKind kind) const { return m_token.kind == kind; }
    /// The span from `start` to the end of the token before the current one.
    SourceSpan spanFrom(std::uint32_t start) const { return {start, m_previousEnd}; }

    void nextToken();
    /// Passes over the current token if it is of this kind.
    bool accept(NodeKind kind);
    /// The same, but any other token is an error.
    void expect(NodeKind kind, Status otherwise, std::wstring_view insertText = {});
    /// Makes a node of the current token, and passes over it.
    NodePtr takeToken();
    /// Drops the rest of the line, so that the next token is its end.
    void skipComment();
    /// An error unless the whole text has been read.
    void expectEndOfText();

    /// From now on the name scans as a variable. Of two declarations of one name the first holds.
    void declare(const FLToken& variable);
    /// Null when the name has not been declared.
    Declaration* findDeclaration(std::wstring_view name);

    /// Records an error at the current token, unless there is one already.
    void error(Status code, std::wstring_view insertText = {});
    void errorAt(SourceSpan span, Status code, std::wstring_view insertText = {});
    Status firstError() const { return m_firstError; }

private:
    void skipWhiteSpace();
    void skipLineContinuation();
    bool atComment() const;

    void scanToken();
    void scanOperator();
    void scanNumber();
    void scanString();
    void scanDateTime();
    void scanFieldReference();
    void scanName();
    void resolveName();
    bool findCustomFunction();

    struct Enclosure;
    bool scanEnclosed(const Enclosure& enclosure, std::wstring& text);
    void scanError(Status code);

    FLFormulaInterface& m_host;
    const FormulaSource& m_source;
    FLTextSource m_text;
    FLToken m_token;
    std::uint32_t m_previousEnd = 0;
    std::vector<Declaration> m_declarations;
    Status m_firstError = Status::ok;
};

} // namespace zentyr
