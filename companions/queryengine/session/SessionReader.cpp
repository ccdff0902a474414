/*
 * Restores a saved session from a stream into live connections, tables, fields and links, and
 * hands them out by id. load checks a fixed header, reads as many bytes as it announces, and lets
 * a Decoder walk them once from front to back. The decoder appends objects in the order in which
 * ids are counted, so an object's id is its position in the list plus one. Later records refer to
 * earlier ones by id, so the order of reading must match the saved order exactly. Unsound data
 * throws, and guarded surrounds both public methods.
 */
#include "companions/queryengine/session/SessionReader.h"

#include "companions/queryengine/objects/Link.h"
#include "companions/queryengine/objects/Table.h"
#include "companions/queryengine/session/SessionFormat.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace zentyr::qe {
namespace {

void require(bool isSound)
{
    if (!isSound)
        throw EngineError{QEResult::failed, L"The saved session is damaged, or is of a later version."};
}

/// In pieces, so that a false size claims no more memory than the stream really holds.
std::string readBytes(IStream* stream, std::size_t size)
{
    constexpr std::size_t largestPiece = 64 * 1024;
    std::string bytes;
    // A size of 150000 is read as 65536, 65536 and 18928 bytes. A piece that comes back short
    // counts as damage, so the result has exactly the size asked for.
    while (bytes.size() < size) {
        const auto piece = static_cast<ULONG>(std::min(size - bytes.size(), largestPiece));
        bytes.resize(bytes.size() + piece);
        ULONG read = 0;
        require(stream && SUCCEEDED(stream->Read(&bytes[bytes.size() - piece], piece, &read)) && read == piece);
    }
    return bytes;
}

// A cursor over the bytes, where reading anything moves m_position on. The position never passes
// the end, which the subtractions in the length checks rely on: they would wrap round otherwise.
class Decoder
{
public:
    Decoder(Engine& engine, std::string bytes, std::uint32_t version = sessionVersion)
        : m_engine(engine), m_bytes(std::move(bytes)), m_version(version)
    {}

    template <class T = std::uint32_t>
    T number()
    {
        std::uint32_t value = 0;
        take(&value, sizeof value);
        return static_cast<T>(value);
    }

    std::vector<ComPtr<IUnknown>> session()
    {
        for (auto count = number(); count > 0; --count)
            connection();
        for (auto count = number(); count > 0; --count)
            table();
        for (auto count = number(); count > 0; --count)
            link();
        return std::move(m_objects);
    }

private:
    void take(void* target, std::size_t size)
    {
        // Compared with what is left, since adding the size to the position could overflow.
        require(size <= m_bytes.size() - m_position);
        std::memcpy(target, m_bytes.data() + m_position, size);
        m_position += size;
    }

    std::wstring text()
    {
        const std::size_t length = number();
        // Checked before the string is allocated, and by dividing, so that a huge length can't
        // overflow when multiplied. With 10 bytes left, at most 5 units of two bytes pass.
        require(length <= (m_bytes.size() - m_position) / sizeof(wchar_t));
        std::wstring read(length, L'\0');
        take(read.data(), length * sizeof(wchar_t));
        return read;
    }

    Variant value()
    {
        const auto type = number();
        if (type == VT_BSTR)
            return Variant(text());
        // Types whose data would be a pointer must not get here, because the eight bytes are
        // copied straight into the variant. An empty value has its eight bytes too, and they have
        // to be consumed.
        require(isPlainData(type));
        Variant variant;
        take(&variant.llVal, sizeof variant.llVal);
        variant.vt = static_cast<VARTYPE>(type);
        return variant;
    }

    template <class Class>
    Class& object()
    {
        // Id 0 wraps round to the largest 32-bit number and so fails the range check like any id
        // not read yet. An id of another kind of object fails the cast.
        const std::size_t index = number() - 1;
        auto* found = index < m_objects.size() ? dynamic_cast<Class*>(m_objects[index].get()) : nullptr;
        require(found);
        return *found;
    }

    // The elements of a braced list are read in their order.

    Column column() { return {text(), number<QEValueType>(), number<std::int32_t>(), text(), number<bool>()}; }

    void properties(Properties& collection, int depthLeft)
    {
        for (auto count = number(); count > 0; --count) {
            // Bounds the recursion, which the saved data would otherwise control. An empty list is
            // still accepted at the deepest level.
            require(depthLeft > 0);
            const auto property = makeComObject<Property>(
                Property::Data{text(), text(), text(), number<QEValueType>(), number(), value()});
            properties(property->childProperties(), depthLeft - 1);
            collection.adopt(property);
        }
    }

    void connection()
    {
        const auto made = makeComObject<Connection>(m_engine);
        require(SUCCEEDED(made->setDriverName(text())));
        properties(made->ownProperties(), Properties::deepestNesting);
        m_objects.emplace_back(made);
    }

    ParameterPrompting prompting()
    {
        ParameterPrompting read;
        QEParameterPrompting& asked = read.asked;
        asked.allowsDiscreteValues = number<bool>();
        asked.allowsRanges = number<bool>();
        asked.isPlacedInGroup = number<bool>();
        asked.groupNumber = number<std::uint16_t>();
        asked.isGroupExclusive = number<bool>();
        asked.mode = number<std::int32_t>();
        read.minimum = value();
        read.maximum = value();
        read.editMask = text();
        asked.allowsEditing = number<bool>();
        asked.sortMethod = number<std::int32_t>();
        asked.sortOn = number<std::int32_t>();
        asked.display = number<std::int32_t>();
        return read;
    }

    void table()
    {
        Connection& owner = object<Connection>();
        const auto kind = number<QETableKind>();
        require(kind >= QETableKind::table && kind <= QETableKind::command);
        const auto made = makeComObject<Table>(owner, TableName{text(), text(), kind, text()});
        // Added before its fields, because ids count the table first. With one connection and one
        // table of two fields, the connection is 1, the table 2, the fields 3 and 4, and the first
        // link 5.
        m_objects.emplace_back(made);
        require(SUCCEEDED(made->setAlias(text())) && SUCCEEDED(made->setOverriddenName(text())));
        if (number<bool>())
            made->readFrom(nullptr);

        for (auto count = number(); count > 0; --count) {
            Column described = column();
            Parameter::Settings settings{number<QEParameterDirection>(), number<bool>(), number<bool>(), value()};
            // Older sessions have no such data here, so reading it would take the bytes of the
            // next parameter. The prompting then keeps its defaults.
            if (m_version >= parameterPromptingVersion)
                settings.prompting = prompting();
            made->addParameter(std::move(described), std::move(settings));
        }
        if (const std::wstring command = text(); !command.empty())
            require(SUCCEEDED(made->setCommandText(command)));
        for (auto count = number(); count > 0; --count) {
            Column described = column();
            // A field that isn't listed takes up an id as well; skipping it would shift every
            // later id.
            m_objects.emplace_back(&made->addField(std::move(described), number<bool>()));
        }
        // In a version 1 session the next table or the list of links starts here.
        if (m_version < legacyTextsVersion)
            return;
        require(SUCCEEDED(made->setLegacySecondText(text())) && SUCCEEDED(made->setLegacyLocation(text())));
        const std::size_t length = number();
        // A byte of the description is saved as a 32-bit number, so 40 bytes left allow at most 10
        // elements.
        require(length <= (m_bytes.size() - m_position) / sizeof(std::uint32_t));
        std::vector<std::uint8_t> description(length);
        for (std::uint8_t& byte : description)
            byte = narrow<std::uint8_t>(number());
        require(SUCCEEDED(made->setLegacyDescription(description)));
        if (m_version < legacyIndexesVersion)
            return;
        for (auto count = number(); count > 0; --count) {
            const std::wstring name = text();
            const auto keyCount = number();
            std::array<std::uint16_t, 3> words{};
            for (std::uint16_t& word : words)
                word = narrow<std::uint16_t>(number());
            require(SUCCEEDED(made->addIndex({name, keyCount, words})));
        }
        require(SUCCEEDED(made->setIndexInUse(text())));
    }

    template <class T>
    T narrow(std::uint32_t stored)
    {
        // A number too large for its type is refused, not cut off: 300 for a byte would otherwise
        // become 44.
        require(stored <= std::numeric_limits<T>::max());
        return static_cast<T>(stored);
    }

    void link()
    {
        Field& from = object<Field>();
        Field& to = object<Field>();
        // Read in a statement of its own, because the order in which a call's arguments are
        // evaluated is not fixed, and the join is saved before the comparison.
        const auto join = number<QEJoin>();
        m_objects.emplace_back(makeComObject<Link>(&from, &to, join, number<QELinkComparison>()));
    }

    Engine& m_engine;
    std::string m_bytes;
    std::uint32_t m_version;
    std::size_t m_position = 0;
    std::vector<ComPtr<IUnknown>> m_objects;
};

} // namespace

HRESULT SessionReader::load(IStream* stream)
{
    return guarded([&] {
        constexpr std::size_t headerSize = 3 * sizeof(std::uint32_t);
        Decoder header(*m_engine, readBytes(stream, headerSize));
        require(header.number() == sessionSignature);
        const std::uint32_t version = header.number();
        require(version >= firstSessionVersion && version <= sessionVersion);
        // The third header number is the size of the rest. The new list is assigned only once the
        // whole session has been decoded, so a failed load leaves the earlier objects in place.
        m_objects = Decoder(*m_engine, readBytes(stream, header.number()), version).session();
    });
}

HRESULT SessionReader::getObject(std::uint32_t id, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return guarded([&] {
        // Ids start at 1, so 0 is refused before it is used as an index, and the last valid id
        // equals the number of objects.
        if (id == 0 || id > m_objects.size())
            throw EngineError{DISP_E_BADINDEX, L"The saved session has no object " + std::to_wstring(id) + L'.'};
        if (FAILED(m_objects[id - 1]->QueryInterface(iid, object)))
            throw EngineError{E_NOINTERFACE, L"An object of the saved session is of another kind than expected."};
    });
}

} // namespace zentyr::qe
