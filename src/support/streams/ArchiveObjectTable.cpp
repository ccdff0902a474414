/*
 * Stores each class and object of an archive once and replaces later appearances by a number.
 * Writing looks numbers up in `m_numbers`, while reading uses them as indexes into `m_loaded`, so
 * both sides must number in the same order: a class before its first object, and an object before
 * what it contains. An object's `serialize` may come back here through the archive for the objects
 * within it, and `m_nesting` tracks that recursion. A loaded object belongs to the table until
 * `adopt` or `takeUnadoptedObjects` hands it over.
 */
#include "support/streams/ArchiveObjectTable.h"

#include "framework/Handles.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamDocument.h"

namespace zentyr {

namespace {

// A reference is a word: a number, with the top bit set if it is that of a class. Two words are escapes.
constexpr std::uint16_t classFlag = 0x8000;
constexpr std::uint16_t newClassTag = 0xFFFF;
constexpr std::uint16_t longReferenceTag = 0x7FFF;
constexpr std::uint32_t longClassFlag = 0x80000000;

// Each level takes room on the call stack, so a file must not be able to nest without end.
constexpr std::size_t deepestNesting = 500;

} // namespace

ArchiveObjectTable::~ArchiveObjectTable()
{
    // Newest first, since a later object may be a dependant of an earlier one.
    while (!m_loaded.empty())
        m_loaded.pop_back();
}

Status ArchiveObjectTable::writeObject(CSObject* object)
{
    if (!object)
        return writeReference(0, false);
    if (const auto known = m_numbers.find(object); known != m_numbers.end())
        return writeReference(known->second, false);
    RETURN_IF_ERROR(writeClassOf(*object));
    // Follows the class and precedes the contents. The first object of a new class thus gets 2
    // after the class's 1, and an object that refers back to itself is written as a number instead
    // of recursing for ever.
    numberStored(object);
    return serializeNested(*object, m_numbers[object]);
}

Status ArchiveObjectTable::readObject(CSObject*& object, const RuntimeClass* requiredClass)
{
    std::uint16_t tag = 0;
    RETURN_IF_ERROR(m_archive.read(tag));
    // Moves the class flag from bit 15 to bit 31, so that short and long references are treated
    // alike from here on: 0x8005 becomes 0x80000005, class number 5.
    std::uint32_t reference = (tag & ~classFlag) | ((tag & classFlag) ? longClassFlag : 0);
    if (tag == longReferenceTag)
        RETURN_IF_ERROR(m_archive.read(reference));
    const std::uint32_t number = reference & ~longClassFlag;

    if (!(reference & longClassFlag)) {
        // Number 0 passes as the null object. Any other number must be that of an object; an entry
        // without one is a class.
        if (number >= m_loaded.size() || (number != 0 && !m_loaded[number].object))
            return reportError(ArchiveError::badIndex);
        const Entry& entry = m_loaded[number];
        if (entry.object && requiredClass && !entry.runtimeClass->isDerivedFrom(*requiredClass))
            return reportError(ArchiveError::badClass);
        object = entry.object;
        return Status::ok;
    }

    const RuntimeClass* runtimeClass = nullptr;
    // Tested before the number, because this tag also looks like a reference to class 0x7FFF.
    if (tag == newClassTag)
        RETURN_IF_ERROR(readNewClass(runtimeClass));
    else if (number != 0 && number < m_loaded.size() && !m_loaded[number].object)
        runtimeClass = m_loaded[number].runtimeClass;
    else
        return reportError(ArchiveError::badIndex);

    if (requiredClass && !runtimeClass->isDerivedFrom(*requiredClass))
        return reportError(ArchiveError::badClass);
    return readNewObject(*runtimeClass, object);
}

Status ArchiveObjectTable::adopt(CSObject& object)
{
    const auto known = m_numbers.find(&object);
    // An object can be adopted once, and only while loading.
    if (!m_archive.isLoading() || known == m_numbers.end() || !m_loaded[known->second].unadopted)
        return reportError(ArchiveError::badIndex);

    // The innermost object now loading becomes the owner; 0 means that the adopter is outside the
    // table.
    const std::uint32_t adopter = m_nesting.empty() ? 0 : m_nesting.back();
    // Climbs from the adopter through its owners and refuses an object found there, itself
    // included. If 4 has adopted 2, then 2 cannot adopt 4: the climb from 2 arrives at 4. Such a
    // ring would have no owner outside it to free it. As no ring is ever recorded, the climb ends.
    for (std::uint32_t owner = adopter; owner != 0; owner = m_loaded[owner].owner) {
        if (owner == known->second)
            return reportError(ArchiveError::badIndex);
    }
    Entry& entry = m_loaded[known->second];
    entry.owner = adopter;
    // The caller holds the object already, so the pointer is given up without destroying anything.
    static_cast<void>(entry.unadopted.release());
    return Status::ok;
}

// The entries keep their plain pointers, so later references still find these objects, but `adopt`
// now refuses them.
std::vector<std::unique_ptr<CSObject>> ArchiveObjectTable::takeUnadoptedObjects()
{
    std::vector<std::unique_ptr<CSObject>> objects;
    for (Entry& entry : m_loaded) {
        if (entry.unadopted)
            objects.push_back(std::move(entry.unadopted));
    }
    return objects;
}

Status ArchiveObjectTable::writeReference(std::uint32_t number, bool isClass)
{
    // From 0x7FFF on the long form is used, which keeps both escapes unambiguous: the largest
    // short class reference is 0x7FFE with the flag, 0xFFFE.
    if (number < longReferenceTag)
        return m_archive.write(asWord(number | (isClass ? classFlag : 0)));
    return m_archive.write(longReferenceTag, number | (isClass ? longClassFlag : 0));
}

Status ArchiveObjectTable::writeClassOf(const CSObject& object)
{
    const RuntimeClass& runtimeClass = object.getRuntimeClass();
    if (runtimeClass.schema == RuntimeClass::identifiedSchema)
        return reportError(Status::notImplemented);
    if (const auto known = m_numbers.find(&runtimeClass); known != m_numbers.end())
        return writeReference(known->second, true);
    numberStored(&runtimeClass);
    RETURN_IF_ERROR(m_archive.write(newClassTag));
    return m_archive.writeClass(runtimeClass);
}

void ArchiveObjectTable::numberStored(const void* classOrObject)
{
    // Counting starts at 1, as 0 is the null object; `m_loaded` begins with one blank entry to
    // match.
    m_numbers.emplace(classOrObject, static_cast<std::uint32_t>(m_numbers.size() + 1));
}

Status ArchiveObjectTable::readNewClass(const RuntimeClass*& runtimeClass)
{
    std::uint16_t schema = 0;
    RETURN_IF_ERROR(m_archive.readClass(runtimeClass, &schema));
    if (!runtimeClass)
        return reportError(ArchiveError::badClass);
    const StreamDocument* document = m_archive.getDocument();
    // Another schema is accepted only if the archive has a document that agrees to it.
    if (schema != runtimeClass->schema && !(document && document->acceptsSchema(schema)))
        return reportError(ArchiveError::badSchema);
    // The entry has no object, which is how `readObject` tells a class from an object.
    m_loaded.push_back({.runtimeClass = runtimeClass});
    return Status::ok;
}

Status ArchiveObjectTable::readNewObject(const RuntimeClass& runtimeClass, CSObject*& object)
{
    std::unique_ptr<CSObject> made = runtimeClass.createObject();
    if (!made)
        return reportError(ArchiveError::badClass);

    // Numbered before it loads, because the objects within it may refer back to it.
    CSObject& newObject = *made;
    const auto number = static_cast<std::uint32_t>(m_loaded.size());
    m_loaded.push_back({.runtimeClass = &runtimeClass, .object = &newObject, .unadopted = std::move(made)});
    m_numbers[&newObject] = number;
    // On failure the caller's pointer is not set, and the partly loaded object stays in the table,
    // which frees it unless it has been handed over.
    RETURN_IF_ERROR(serializeNested(newObject, number));
    object = &newObject;
    return Status::ok;
}

Status ArchiveObjectTable::serializeNested(CSObject& object, std::uint32_t number)
{
    if (m_nesting.size() == deepestNesting)
        return reportError(ArchiveError::generic);
    // Also tells `adopt` which object is loading. The scope guard removes the number again however
    // `serialize` ends.
    m_nesting.push_back(number);
    const ScopeExit leave([this] { m_nesting.pop_back(); });
    return object.serialize(m_archive);
}

} // namespace zentyr
