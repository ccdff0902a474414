// ArchiveObjectTable numbers the classes and objects that pass through one archive, which owns it, so that each is
// stored once and referred to by number from then on. While loading it owns the objects that nobody has adopted yet.
#pragma once

#include "support/objects/CSObject.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace zentyr {

class ArchiveObjectTable
{
public:
    explicit ArchiveObjectTable(CSArchive& archive) : m_archive(archive) {}
    ~ArchiveObjectTable();

    // These are CSArchive's operations of the same names.
    Status writeObject(CSObject* object);
    Status readObject(CSObject*& object, const RuntimeClass* requiredClass);
    Status adopt(CSObject& object);
    std::vector<std::unique_ptr<CSObject>> takeUnadoptedObjects();

private:
    /// A class or an object that was loaded. Number 0 is the null object.
    struct Entry
    {
        const RuntimeClass* runtimeClass = nullptr;
        CSObject* object = nullptr;
        std::unique_ptr<CSObject> unadopted = nullptr;
        std::uint32_t owner = 0; ///< The object that was loading when this one was adopted.
    };

    Status writeReference(std::uint32_t number, bool isClass);
    Status writeClassOf(const CSObject& object);
    void numberStored(const void* classOrObject);
    Status readNewClass(const RuntimeClass*& runtimeClass);
    Status readNewObject(const RuntimeClass& runtimeClass, CSObject*& object);
    Status serializeNested(CSObject& object, std::uint32_t number);

    CSArchive& m_archive;
    std::unordered_map<const void*, std::uint32_t> m_numbers;
    std::vector<Entry> m_loaded = std::vector<Entry>(1);
    std::vector<std::uint32_t> m_nesting; ///< The objects whose `serialize` is running, outermost first.
};

} // namespace zentyr
