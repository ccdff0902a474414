// A definition object with a name that is unique in its document, by which users and scripts address it.
#pragma once

#include "support/com/CSObjectWithProxy.h"
#include "support/objects/CSUniqueName.h"

#include <cstdint>
#include <string>

namespace zentyr {

class CSNamedObjectWithProxy : public CSObjectWithProxy
{
    DECLARE_CLASS(CSNamedObjectWithProxy, CSObjectWithProxy)

public:
    static constexpr std::int32_t noNameNumber = -1;

    CSNamedObjectWithProxy() = default;

    /// A copy starts without a name or a number.
    CSNamedObjectWithProxy(const CSNamedObjectWithProxy& other) : CSObjectWithProxy(other) {}
    CSNamedObjectWithProxy& operator=(const CSNamedObjectWithProxy&) { return *this; }

    /// The object that bears a name found in a registry; null if it is another kind of name, or none.
    static CSNamedObjectWithProxy* bearerOf(CSUniqueName* name);

    /// Generated on first demand.
    const std::wstring& getName() const { return m_name.get(); }
    CSUniqueName& uniqueName() { return m_name; }

    /// The member id under which the document's dispatch interface offers the object.
    std::int32_t getNameNumber() const { return m_nameNumber; }
    void setNameNumber(std::int32_t number) { m_nameNumber = number; }

    /// The name and its number, which are kept in a side archive. A file without that archive leaves both unset.
    Status serialize(CSArchive& archive) override;

    /// The name alone, for copies. Reading renames the object, so a name that is taken is not given to it.
    virtual Status writeName(CSArchive& archive) const;
    virtual Status readName(CSArchive& archive);

protected:
    /// What a generated name begins with. Without it no name is generated.
    virtual std::wstring getBaseName() const { return {}; }

    /// Which of the document's counters numbers generated names.
    virtual std::uint16_t getNameKey() const { return CSUniqueName::noCounter; }

    /// Takes a name as a file has it, untested, and enters it in the document being loaded, or else in the object's.
    void restoreName(std::wstring_view name, std::int32_t number, ObjectDocument* loadingDocument);

private:
    class Name final : public CSUniqueName
    {
    public:
        explicit Name(CSNamedObjectWithProxy& bearer) : m_bearer(bearer) {}
        CSNamedObjectWithProxy& bearer() const { return m_bearer; }

    private:
        NameRegistry* getRegistry() const override;
        std::wstring getBaseName() const override { return m_bearer.getBaseName(); }
        std::uint16_t getNameKey() const override { return m_bearer.getNameKey(); }

        CSNamedObjectWithProxy& m_bearer;
    };

    mutable Name m_name{*this};
    std::int32_t m_nameNumber = noNameNumber;
};

} // namespace zentyr
