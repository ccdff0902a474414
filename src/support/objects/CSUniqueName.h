// The name by which users and scripts address an object: unique in its scope, ignoring case, and generated on first
// demand (Text1, Text2 ...). The named object owns it. The scope's registry must outlive the names registered in it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

class NameRegistry;

/// Formulas and pages take names of at most this length, so no longer one is given.
inline constexpr std::size_t longestName = 254;

class CSUniqueName
{
public:
    /// The key of names that take the lowest free number instead of the next one of a counter.
    static constexpr std::uint16_t noCounter = 0;

    CSUniqueName() = default;
    CSUniqueName(const CSUniqueName&) = delete;
    CSUniqueName& operator=(const CSUniqueName&) = delete;
    virtual ~CSUniqueName();

    /// The name, generated first when there is none yet. It stays empty without a base name or a registry.
    const std::wstring& get();

    /// The name as it stands, possibly empty.
    const std::wstring& current() const { return m_name; }

    /// False, with nothing changed, when the text is not acceptable. A change of case alone succeeds but is not
    /// applied.
    bool setName(std::wstring_view text);

    /// Takes a stored name without any test; the loader then calls registerName.
    void assignName(std::wstring_view text);

    /// Withdraws the name and empties it.
    void clear();

    /// A letter, then letters, digits and underscores, no more than `longestName` of them.
    static bool isValidName(std::wstring_view text);
    /// True unless another object of the scope bears the name.
    bool isFreeFor(std::wstring_view text);
    bool isAcceptable(std::wstring_view text) { return isValidName(text) && isFreeFor(text); }

    /// Enters the name in its scope, which is `registry` when that is given and none is known yet. False when another
    /// object bears the name.
    bool registerName(NameRegistry* registry = nullptr);
    void unregisterName();

protected:
    /// The registry of the naming scope, or null. The first one given is kept.
    virtual NameRegistry* getRegistry() const = 0;
    virtual std::wstring getBaseName() const = 0;
    /// Which of the registry's counters numbers generated names.
    virtual std::uint16_t getNameKey() const = 0;

private:
    NameRegistry* knownRegistry();
    void generate();

    std::wstring m_name;
    NameRegistry* m_registry = nullptr;
};

} // namespace zentyr
