/*
 * Flattens a repository custom function into one string and reads it back. Strings and lists are
 * preceded by a tag and a count, so their contents need no escaping. The writers append to one
 * output string; Reader consumes a view from the front, and the first mismatch fails the whole
 * reading. The order of the fields in customFunctionToText and customFunctionFromText must stay
 * the same, since only bag entries carry names.
 */
#include "formula/text/CustomFunctionText.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace zentyr {

namespace {

// Begins each written text, and a text that begins otherwise is refused.
constexpr std::wstring_view header = L"ZCF1";
/// Arguments hold bags of their own; nothing stored goes deeper than that.
constexpr int deepestBag = 8;

void writeCount(wchar_t tag, std::size_t count, std::wstring& out)
{
    out += tag;
    out += std::to_wstring(count);
    out += L':';
}

// The count is in wchar_t units: "a:b" becomes "s3:a:b", and the inner colon does no harm because
// the reader takes exactly three characters.
void writeString(std::wstring_view text, std::wstring& out)
{
    writeCount(L's', text.size(), out);
    out += text;
}

// Declared ahead because writeValue and writeBag call each other.
void writeBag(const RepositoryBag& bag, std::wstring& out);

void writeValue(const std::variant<std::wstring, RepositoryBag::Texts, RepositoryBag::Bags>& value, std::wstring& out)
{
    if (const auto* text = std::get_if<std::wstring>(&value)) {
        writeString(*text, out);
    } else if (const auto* texts = std::get_if<RepositoryBag::Texts>(&value)) {
        writeCount(L't', texts->size(), out);
        for (const std::wstring& each : *texts)
            writeString(each, out);
    } else {
        const auto& bags = std::get<RepositoryBag::Bags>(value);
        writeCount(L'b', bags.size(), out);
        for (const RepositoryBag& each : bags)
            writeBag(each, out);
    }
}

// A bag needs no count, as the closing brace stands where a key's tag would be. The key "a" with
// the text "x" gives "{s1:as1:x}". The map yields its keys in ascending order, which Reader::bag
// insists on.
void writeBag(const RepositoryBag& bag, std::wstring& out)
{
    out += L'{';
    for (const auto& [key, value] : bag.values) {
        writeString(key, out);
        writeValue(value, out);
    }
    out += L'}';
}

// Holds only a view, so the text must outlive it. A failed read may already have consumed part of
// the text; there is no way back, and the caller gives up.
class Reader
{
public:
    explicit Reader(std::wstring_view text) : m_text(text) {}

    bool take(std::wstring_view expected)
    {
        if (!m_text.starts_with(expected))
            return false;
        m_text.remove_prefix(expected.size());
        return true;
    }

    bool atEnd() const { return m_text.empty(); }
    // The null character at the end matches no tag, so value() fails there without a test of its
    // own.
    wchar_t peek() const { return m_text.empty() ? L'\0' : m_text.front(); }

    /// A tag's count, which can never be more than what is left of the text.
    std::optional<std::size_t> count(wchar_t tag)
    {
        if (!take(std::wstring_view(&tag, 1)))
            return std::nullopt;
        std::size_t digits = 0;
        std::uint64_t value = 0;
        // At most ten digits are taken, so the value cannot overflow 64 bits. An eleventh digit
        // then stands where the colon is expected, and the count is refused.
        while (digits < m_text.size() && m_text[digits] >= L'0' && m_text[digits] <= L'9' && digits < 10)
            value = value * 10 + static_cast<std::uint64_t>(m_text[digits++] - L'0');
        if (digits == 0 || digits >= m_text.size() || m_text[digits] != L':' || value > m_text.size())
            return std::nullopt;
        m_text.remove_prefix(digits + 1);
        return static_cast<std::size_t>(value);
    }

    bool string(std::wstring& out)
    {
        const std::optional<std::size_t> length = count(L's');
        // count() compared the length with a text that still held the digits and the colon. For
        // "s3:ab" it saw four characters and let 3 pass; only two are left now, so the string
        // fails here.
        if (!length || *length > m_text.size())
            return false;
        out.assign(m_text.substr(0, *length));
        m_text.remove_prefix(*length);
        return true;
    }

    bool bag(RepositoryBag& out, int depth)
    {
        // The outermost bag has depth 0 and each nested one adds 1, so depth 9 is refused. This
        // bounds the recursion whatever the text contains.
        if (depth > deepestBag || !take(L"{"))
            return false;
        out.values.clear();
        while (!take(L"}")) {
            std::wstring key;
            // Each key must be greater than the one before, which rules out duplicates and makes
            // the end the right hint for the insertion below.
            if (!string(key) || (!out.values.empty() && !(out.values.rbegin()->first < key)))
                return false;
            std::variant<std::wstring, RepositoryBag::Texts, RepositoryBag::Bags> value;
            // The local variable hides the method of the same name, hence `this`.
            if (!this->value(value, depth))
                return false;
            out.values.emplace_hint(out.values.end(), std::move(key), std::move(value));
        }
        return true;
    }

private:
    bool value(std::variant<std::wstring, RepositoryBag::Texts, RepositoryBag::Bags>& out, int depth)
    {
        // Peeking leaves the tag in place, because string() and count() take it themselves.
        switch (peek()) {
        case L's': return string(out.emplace<std::wstring>());
        case L't': {
            const std::optional<std::size_t> items = count(L't');
            auto& texts = out.emplace<RepositoryBag::Texts>();
            // Without a valid count the loop does not run and the return below reports the
            // failure. The list grows item by item, so a large count alone reserves no memory.
            for (std::size_t index = 0; items && index < *items; ++index) {
                if (!string(texts.emplace_back()))
                    return false;
            }
            return items.has_value();
        }
        case L'b': {
            const std::optional<std::size_t> items = count(L'b');
            auto& bags = out.emplace<RepositoryBag::Bags>();
            for (std::size_t index = 0; items && index < *items; ++index) {
                if (!bag(bags.emplace_back(), depth + 1))
                    return false;
            }
            return items.has_value();
        }
        default: return false;
        }
    }

    std::wstring_view m_text;
};

} // namespace

std::wstring customFunctionToText(const RepositoryCustomFunction& function)
{
    std::wstring out(header);
    writeString(function.author, out);
    writeString(function.summary, out);
    writeString(function.name, out);
    writeString(function.text, out);
    writeString(std::to_wstring(static_cast<std::int32_t>(function.syntax)), out);
    writeBag(function.properties, out);
    writeBag(function.extendedProperties, out);
    return out;
}

bool customFunctionFromText(std::wstring_view text, RepositoryCustomFunction& function)
{
    Reader reader(text);
    // Everything is read into a local, so the caller's function stays unchanged unless the whole
    // text, down to its last character, is accepted.
    RepositoryCustomFunction read;
    std::wstring syntax;
    if (!reader.take(header) || !reader.string(read.author) || !reader.string(read.summary) ||
        !reader.string(read.name) || !reader.string(read.text) || !reader.string(syntax) ||
        !reader.bag(read.properties, 0) || !reader.bag(read.extendedProperties, 0) || !reader.atEnd())
        return false;
    // Only these exact digits pass: "01" is refused, and so is the "0" that is written for a
    // function whose syntax is `none`.
    if (syntax == L"1")
        read.syntax = RepositorySyntax::zentyrScript;
    else if (syntax == L"2")
        read.syntax = RepositorySyntax::dedudOvovoz;
    else
        return false;
    function = std::move(read);
    return true;
}

} // namespace zentyr
