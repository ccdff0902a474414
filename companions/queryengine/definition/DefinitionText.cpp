// The saved text of a query definition: one item a line, objects between "begin KIND" and "end", a list's entries
// between "list NAME" and "end list", properties (with their children between "children" and "end children") first
// in each object that has them. A value is written as its form and its content:
//
//     zentyr query definition 1
//     begin queryDefinition
//     property "Name" 0 11 text "Query"
//     set sqlText text "SELECT * FROM \"Orders\""
//     set connection
//     begin connection
//     property "Server Type" 0 11 text "SQLite"
//     end
//     list tables
//     begin table
//     set name text "Orders"
//     end
//     end list
//     end
//
// Forms: text "..." (with \\, \", \n, \r, \t and \uXXXX for other control characters), i2, i4, i8 and cy (a
// currency's ten-thousandths) N, r8 and date X (the shortest decimal that gives the number back), bool 0 or 1, empty,
// null. Passwords, secret and transient properties and properties that hold objects are not written.
#include "companions/queryengine/definition/Definition.h"

#include <charconv>
#include <cwctype>

namespace zentyr::qe {
namespace {

// readDefinition compares this line whole, so a text that starts with any other number or wording
// is refused before a single object is read.
constexpr std::wstring_view firstLine = L"zentyr query definition 1";
/// Objects of a definition nest at most five deep; a text that nests deeper is not one.
constexpr int deepestObject = 12;

// Both directions end here: writing, for a variant type that has no form, and reading, for a
// departure from the grammar. Being noreturn, it lets a function that returns a value end in it,
// and code after a failed check may rely on the check.
[[noreturn]] void damaged()
{
    throw EngineError{E_INVALIDARG, L"The saved query definition is damaged."};
}

// Writing

void appendQuoted(std::wstring& out, std::wstring_view text)
{
    out += L'"';
    for (const wchar_t character : text) {
        switch (character) {
        case L'\\': out += L"\\\\"; break;
        case L'"': out += L"\\\""; break;
        // A raw line feed would split the item in two, because nextLine cuts the text into lines
        // before any quote is looked at.
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'\t': out += L"\\t"; break;
        default:
            if (character < L' ') {
                constexpr std::wstring_view digits = L"0123456789ABCDEF";
                out += L"\\u00";
                out += digits[character >> 4];
                out += digits[character & 0xF];
            } else {
                out += character;
            }
        }
    }
    out += L'"';
}

// Without a precision, to_chars writes the shortest digits that read back as the same double, so
// 0.1 stays 0.1, and it pays no heed to the locale. The longest results, about 20 characters for a
// 64-bit integer and 24 for a double, fit the array, which is why the error code is not looked at.
template <class Number>
std::wstring numberText(Number number)
{
    char digits[64];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    return {digits, written.ptr};
}

void appendValue(std::wstring& out, const VARIANT& value)
{
    switch (value.vt) {
    case VT_EMPTY: out += L"empty"; break;
    case VT_NULL: out += L"null"; break;
    // Any value but zero counts as true, so the -1 of VARIANT_TRUE is written as 1; the reader
    // takes no flag other than 0 and 1.
    case VT_BOOL: out += value.boolVal ? L"bool 1" : L"bool 0"; break;
    case VT_I2: out += L"i2 " + numberText(value.iVal); break;
    case VT_I4: out += L"i4 " + numberText(value.lVal); break;
    case VT_I8: out += L"i8 " + numberText(value.llVal); break;
    case VT_R8: out += L"r8 " + numberText(value.dblVal); break;
    // The scaled integer is written as it is held, so nothing is rounded: an amount of 12.5
    // becomes cy 125000.
    case VT_CY: out += L"cy " + numberText(value.cyVal.int64); break;
    case VT_DATE: out += L"date " + numberText(value.date); break;
    case VT_BSTR:
        out += L"text ";
        appendQuoted(out, bstrView(value.bstrVal));
        break;
    // A type without a form, such as VT_DECIMAL, fails the whole write instead of being dropped
    // from the text.
    default: damaged();
    }
}

// Writes each saved property and then, by recursion, its children. `depthLeft` counts down exactly
// as in readProperty, so no block of children is written that the reader would refuse as too deep.
void writeProperties(std::wstring& out, Properties& properties, int depthLeft)
{
    for (const ComPtr<Property>& property : properties.items()) {
        const Variant value = property->shownValue();
        // A property that is passed over takes its children with it, since they are written
        // further down in the same turn of the loop.
        if (!property->isSaved() || variantObject(value))
            continue;
        out += L"property ";
        appendQuoted(out, property->name());
        out +=
            L' ' + numberText(property->options()) + L' ' + numberText(static_cast<int>(property->valueType())) + L' ';
        appendValue(out, value);
        out += L'\n';
        // Children that are none of them saved leave no block, which would read back as no children at all.
        std::wstring children;
        // The children go to a string of their own first, because only afterwards is it known
        // whether any of them was saved. At a depth of 0 they are left out without an error.
        if (depthLeft > 0)
            writeProperties(children, property->childProperties(), depthLeft - 1);
        if (!children.empty())
            out += L"children\n" + children + L"end children\n";
    }
}

// Writes one object and, by recursion, the objects in its slots and lists. The rules of its kind
// set the order of the items, so equal definitions give equal texts.
void writeObject(std::wstring& out, DefinitionObject& object)
{
    out += L"begin " + std::wstring(nameOfKind(object.kind())) + L'\n';
    if (Properties* properties = object.ownProperties())
        writeProperties(out, *properties, Properties::deepestNesting);
    for (const SlotRule& rule : slotRulesOf(object.kind())) {
        const Variant* value = object.find(rule.slot);
        if (!value || rule.slot == QEDefinitionSlot::password)
            continue;
        out += L"set " + std::wstring(nameOfSlot(rule.slot));
        // The line ends after the slot's name and the object's own begin line follows, which is
        // where readObject calls expectBegin.
        if (rule.form == SlotForm::object) {
            out += L'\n';
            writeObject(out, *definitionObjectOf(*value));
            continue;
        }
        out += L' ';
        appendValue(out, *value);
        out += L'\n';
    }
    for (const ListRule& rule : listRulesOf(object.kind())) {
        const DefinitionList* list = object.findList(rule.slot);
        // An empty list needs no block: the object that the reader makes already has its lists,
        // and this one simply gets no entries.
        if (!list || list->entries().empty())
            continue;
        out += L"list " + std::wstring(nameOfList(rule.slot)) + L'\n';
        for (const Variant& entry : list->entries()) {
            // A rule without kinds describes a list of plain values, which take one item line
            // each; the entries of other lists are whole objects.
            if (rule.kinds == 0) {
                out += L"item ";
                appendValue(out, entry);
                out += L'\n';
            } else {
                writeObject(out, *definitionObjectOf(entry));
            }
        }
        out += L"end list\n";
    }
    out += L"end\n";
}

// Reading

class TextReader
{
public:
    // Keeps a view and no copy, so the text must outlive the reader.
    explicit TextReader(std::wstring_view text) : m_text(text) {}

    // Reads the first line, one object at depth 0 and then nothing more. A query definition must
    // be the outermost object, though the grammar would let any kind stand there.
    ComPtr<DefinitionObject> readDefinition()
    {
        if (nextLine() != firstLine)
            damaged();
        ComPtr<DefinitionObject> definition = readObject(expectBegin(), 0);
        // Whatever follows the last end line is refused, even one empty line.
        if (definition->kind() != QEDefinitionKind::queryDefinition || !atEnd())
            damaged();
        return definition;
    }

private:
    bool atEnd() const { return m_position >= m_text.size(); }

    // Takes the next line without its line feed. Lines end in \n alone: a text whose line ends
    // were changed to \r\n already fails at its first line.
    std::wstring_view nextLine()
    {
        if (atEnd())
            damaged();
        const std::size_t end = m_text.find(L'\n', m_position);
        // The writer ends its last line too, so a line without an end means that the text was cut
        // off.
        if (end == std::wstring_view::npos)
            damaged();
        m_line = m_text.substr(m_position, end - m_position);
        m_position = end + 1;
        return m_line;
    }

    // Looks at the next line without taking it. At the end of the text it gives an empty view
    // instead of failing, as m_position is then the size, from which substr may still start.
    std::wstring_view peekLine() const
    {
        const std::size_t end = m_text.find(L'\n', m_position);
        return end == std::wstring_view::npos ? m_text.substr(m_position) : m_text.substr(m_position, end - m_position);
    }

    /// Takes the next word of `line`, up to a blank or its end.
    static std::wstring_view word(std::wstring_view& line)
    {
        // With no blank left, find gives npos and the word is the whole line. From `i4 5` the
        // first call takes `i4` and leaves `5`; the second takes `5` and leaves the line empty.
        const std::size_t end = std::min(line.find(L' '), line.size());
        const std::wstring_view taken = line.substr(0, end);
        line.remove_prefix(std::min(end + 1, line.size()));
        return taken;
    }

    // Undoes appendQuoted. Takes the quoted text and the one blank after it from the front of
    // `line`, so the next word can be read at once.
    static std::wstring quoted(std::wstring_view& line)
    {
        if (line.empty() || line.front() != L'"')
            damaged();
        std::wstring text;
        std::size_t index = 1;
        for (;; ++index) {
            if (index >= line.size())
                damaged();
            wchar_t character = line[index];
            if (character == L'"')
                break;
            if (character == L'\\') {
                // The character after the backslash is taken here, so an escaped quote does not
                // end the text.
                if (++index >= line.size())
                    damaged();
                switch (line[index]) {
                case L'\\': character = L'\\'; break;
                case L'"': character = L'"'; break;
                case L'n': character = L'\n'; break;
                case L'r': character = L'\r'; break;
                case L't': character = L'\t'; break;
                case L'u': {
                    // `index` stands on the u and the digits follow at index + 1 to index + 4, so
                    // the last of them must still lie within the line.
                    if (index + 4 >= line.size())
                        damaged();
                    character = static_cast<wchar_t>(hexNumber(line.substr(index + 1, 4)));
                    // Leaves `index` on the last digit; the loop's own step moves past it.
                    index += 4;
                    break;
                }
                default: damaged();
                }
            }
            text += character;
        }
        line.remove_prefix(index + 1);
        if (!line.empty()) {
            // Only the end of the line or a blank may follow the closing quote, so text run
            // together with it is refused.
            if (line.front() != L' ')
                damaged();
            line.remove_prefix(1);
        }
        return text;
    }

    // Reads the digits from the left: 001B gives 1 * 16 + 11 = 27. The caller passes four, so the
    // result is at most 0xFFFF.
    static unsigned hexNumber(std::wstring_view digits)
    {
        unsigned number = 0;
        for (const wchar_t digit : digits) {
            if (!std::iswxdigit(digit))
                damaged();
            number = number * 16 + (digit <= L'9' ? digit - L'0' : (std::towlower(digit) - L'a' + 10));
        }
        return number;
    }

    // Reads a number that must fill the whole of `text`. Since from_chars works on char alone, the
    // text is narrowed first.
    template <class Number>
    static Number number(std::wstring_view text)
    {
        std::string narrow;
        for (const wchar_t character : text) {
            // Without this check the cast could turn a foreign character into a digit: U+0131
            // would lose its upper byte and become 0x31, a 1.
            if (character > 0x7F)
                damaged();
            narrow += static_cast<char>(character);
        }
        Number result{};
        const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), result);
        // Covers an empty text, digits with something after them, and a number too large for its
        // type, such as 70000 after i2.
        if (error != std::errc() || end != narrow.data() + narrow.size() || narrow.empty())
            damaged();
        return result;
    }

    /// A value that takes the whole of the rest of `line`.
    static Variant value(std::wstring_view line)
    {
        const std::wstring_view form = word(line);
        Variant made;
        if (form == L"text") {
            made = Variant(std::wstring_view(quoted(line)));
        } else if (form == L"empty" || form == L"null") {
            made = form == L"null" ? Variant::null() : Variant();
        } else if (form == L"bool") {
            const int flag = number<int>(word(line));
            if (flag != 0 && flag != 1)
                damaged();
            made = Variant(flag == 1);
        } else if (form == L"i2") {
            made = Variant(number<short>(word(line)));
        } else if (form == L"i4") {
            made = Variant(static_cast<long>(number<std::int32_t>(word(line))));
        } else if (form == L"i8") {
            // Set by hand, which loses nothing because `made` is still empty here.
            made.vt = VT_I8;
            made.llVal = number<std::int64_t>(word(line));
        } else if (form == L"r8") {
            made = Variant(number<double>(word(line)));
        } else if (form == L"cy") {
            CY currency{};
            currency.int64 = number<std::int64_t>(word(line));
            made = Variant(currency);
        } else if (form == L"date") {
            made = Variant::fromDate(number<double>(word(line)));
        } else {
            damaged();
        }
        // Each form has taken its own content by now, so a rest means too much was given: `i4 5 6`
        // leaves a 6.
        if (!line.empty())
            damaged();
        return made;
    }

    // Takes a whole begin line. All that follows the blank is the name of the kind, so a further
    // word makes it an unknown kind.
    QEDefinitionKind expectBegin()
    {
        std::wstring_view line = nextLine();
        if (word(line) != L"begin")
            damaged();
        const auto kind = kindNamed(line);
        if (!kind)
            damaged();
        return *kind;
    }

    // `line` comes without its first word. The fields are taken in the order in which they were
    // written: of `"Name" 0 11 text "Query"` the options are 0, the type is 11 and the rest is the
    // value.
    void readProperty(Properties& properties, std::wstring_view line, int depthLeft)
    {
        Property::Data data;
        data.name = quoted(line);
        // The text holds one name only, so it serves for both.
        data.localizedName = data.name;
        data.options = number<std::uint32_t>(word(line));
        data.type = static_cast<QEValueType>(number<std::int32_t>(word(line)));
        data.value = value(line);
        const auto property = makeComObject<Property>(std::move(data));
        // Peeked at, because any line other than `children` belongs to the caller and must still
        // be there for it.
        if (peekLine() == L"children") {
            nextLine();
            if (depthLeft <= 0)
                damaged();
            // The children are read into the property before the property is handed to its owner.
            for (std::wstring_view child = nextLine(); child != L"end children"; child = nextLine()) {
                if (word(child) != L"property")
                    damaged();
                readProperty(property->childProperties(), child, depthLeft - 1);
            }
        }
        properties.adopt(property);
    }

    // Reads up to the object's end line; the caller has taken the begin line already. Unlike the
    // writer, it does not insist on an order of properties, slots and lists.
    ComPtr<DefinitionObject> readObject(QEDefinitionKind kind, int depth)
    {
        // Bounds the recursion, which the text would otherwise control. Depths 0 to 12 are let
        // through.
        if (depth > deepestObject)
            damaged();
        const ComPtr<DefinitionObject> object = DefinitionObject::make(kind);
        for (std::wstring_view line = nextLine(); line != L"end"; line = nextLine()) {
            const std::wstring_view keyword = word(line);
            // A kind without properties of its own falls through to the last branch, so a property
            // line in it is refused.
            if (keyword == L"property" && object->ownProperties()) {
                readProperty(*object->ownProperties(), line, Properties::deepestNesting);
            } else if (keyword == L"set") {
                const std::wstring_view name = word(line);
                const auto slot = slotNamed(name);
                // The slot must be known and also belong to this kind of object.
                const SlotRule* rule = slot ? findSlotRule(kind, *slot) : nullptr;
                if (!rule)
                    damaged();
                if (rule->form == SlotForm::object) {
                    if (!line.empty())
                        damaged();
                    object->assign(*slot, Variant(readObject(expectBegin(), depth + 1)->identity()));
                } else {
                    object->assign(*slot, value(line));
                }
            } else if (keyword == L"list") {
                const auto slot = listNamed(line);
                // Lists come with the object and are not made from the text, so one that this kind
                // lacks is refused.
                DefinitionList* list = slot ? object->findList(*slot) : nullptr;
                if (!list)
                    damaged();
                readList(*list, depth);
            } else {
                damaged();
            }
        }
        return object;
    }

    // Takes entries up to `end list`. `depth` is that of the object that owns the list: the list
    // itself adds no level, its objects do.
    void readList(DefinitionList& list, int depth)
    {
        for (std::wstring_view line = nextLine(); line != L"end list"; line = nextLine()) {
            const std::wstring_view keyword = word(line);
            if (keyword == L"item" && list.rule().kinds == 0) {
                list.append(value(line));
            } else if (keyword == L"begin" && list.rule().kinds != 0) {
                // The begin line has been taken as this turn's line, so expectBegin, which would
                // take another, cannot be used.
                const auto kind = kindNamed(line);
                if (!kind)
                    damaged();
                list.append(Variant(readObject(*kind, depth + 1)->identity()));
            } else {
                damaged();
            }
        }
    }

    std::wstring_view m_text;
    // The start of the next line; at most the size of the text.
    std::size_t m_position = 0;
    std::wstring_view m_line;
};

} // namespace

std::wstring writeDefinitionText(DefinitionObject& definition)
{
    std::wstring out(firstLine);
    out += L'\n';
    writeObject(out, definition);
    return out;
}

ComPtr<DefinitionObject> readDefinitionText(std::wstring_view text)
{
    // An EngineError raised while the items are put into the objects ends in the same message as a
    // fault in the grammar. Other exceptions, such as a lack of memory, pass through.
    try {
        return TextReader(text).readDefinition();
    } catch (const EngineError&) {
        damaged();
    }
}

} // namespace zentyr::qe
