// A development environment as the report's host, for tests: its data environments, reached by late-bound automation
// by property name (components, designers, commands and connections), and its project with its code model, reached by
// slot (the slots of src/database/environment/HostSlots.h, written out again here from the interfaces' tables):
//
//     project            14 the environment (an automation object), 30 the code model
//     code model         10 the collection of top-level code elements
//     collection         10 an element by a VARIANT index from 1, 11 the count
//     code element       15 its kind (2 a namespace); as a container 26 its members; as a type 11 its full name,
//                        28 its members, 40 whether it derives from the type of a full name
//
// A slot object is a table of operations and the data behind it, as a client of the interfaces sees one; the first
// three slots are IUnknown's and the next four IDispatch's (which answer E_NOTIMPL).
#pragma once

#include "tests/harness/HostRecordset.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace zentyr::test {

inline constexpr GUID hostDesignerInterface = {
    0xB257B8C1, 0x84F6, 0x11D0, {0xB3, 0xB0, 0x00, 0xA0, 0xC9, 0x05, 0x5D, 0x8E}};
inline constexpr GUID hostProjectId = {0x866311E6, 0xC887, 0x4143, {0x98, 0x33, 0x64, 0x5F, 0x5B, 0x93, 0xF6, 0xF1}};
inline constexpr GUID hostContainerId = {0x0CFBC2B8, 0x0D4E, 0x11D3, {0x89, 0x97, 0x00, 0xC0, 0x4F, 0x68, 0x8D, 0xDE}};
inline constexpr GUID hostTypeId = {0x0CFBC2B7, 0x0D4E, 0x11D3, {0x89, 0x97, 0x00, 0xC0, 0x4F, 0x68, 0x8D, 0xDE}};

// Data environments

struct HostCommand
{
    std::wstring name;
    std::wstring connectionName;
    std::wstring shapeText;
    std::wstring parentName;
    std::wstring grandTotalName;
    std::wstring summaryName;
};

struct HostConnection
{
    std::wstring name;
    std::wstring source;
};

struct HostEnvironment
{
    std::wstring name;
    std::wstring designerId = L"DEDesigner.DataEnvironment";
    /// Whether its designer answers the designer's interface.
    bool answersDesigner = true;
    std::vector<HostConnection> connections;
    std::vector<HostCommand> commands;
    /// Whether its collection of commands tells its "Count".
    bool commandsCounted = true;
};

inline Variant hostText(const std::wstring& text)
{
    return Variant(text.c_str());
}

/// A collection of "Count" objects, each by "Item" from 1; any other index gives an empty value. Without `counted`
/// it has no "Count".
inline Variant hostCollection(std::vector<Variant> items, bool counted = true)
{
    const auto shared = std::make_shared<std::vector<Variant>>(std::move(items));
    HostObject::Members properties = {{L"Item", [=](int index) {
                                           return index >= 1 && static_cast<std::size_t>(index) <= shared->size()
                                                      ? (*shared)[index - 1]
                                                      : Variant();
                                       }}};
    if (counted)
        properties.emplace_back(L"Count", [=](int) { return Variant(static_cast<int>(shared->size())); });
    return HostObject::make(std::move(properties));
}

inline Variant hostCommand(const HostCommand& command)
{
    return HostObject::make({{L"Name", [=](int) { return hostText(command.name); }},
                             {L"ConnectionName", [=](int) { return hostText(command.connectionName); }},
                             {L"ShapeText", [=](int) { return hostText(command.shapeText); }},
                             {L"ParentCommandName", [=](int) { return hostText(command.parentName); }},
                             {L"GrandTotalName", [=](int) { return hostText(command.grandTotalName); }},
                             {L"SummaryCommandName", [=](int) { return hostText(command.summaryName); }}});
}

/// The data environment's designer, with its commands and connections; it has a "Name" too, for a host that hands it
/// over by itself.
inline Variant hostDesigner(const HostEnvironment& environment)
{
    std::vector<Variant> commands;
    for (const HostCommand& command : environment.commands)
        commands.push_back(hostCommand(command));
    std::vector<Variant> connections;
    for (const HostConnection& connection : environment.connections)
        connections.push_back(
            HostObject::make({{L"Name", [=](int) { return hostText(connection.name); }},
                              {L"ConnectionSource", [=](int) { return hostText(connection.source); }}}));
    const Variant commandList = hostCollection(std::move(commands), environment.commandsCounted);
    const Variant connectionList = hostCollection(std::move(connections));
    std::vector<GUID> answers;
    if (environment.answersDesigner)
        answers.push_back(hostDesignerInterface);
    return HostObject::make({{L"Name", [=](int) { return hostText(environment.name); }},
                             {L"DECommands", [=](int) { return commandList; }},
                             {L"DEConnections", [=](int) { return connectionList; }}},
                            answers);
}

/// The host's components: one for each data environment, and a component of another designer among them.
inline Variant hostComponents(const std::vector<HostEnvironment>& environments)
{
    std::vector<Variant> components;
    components.push_back(HostObject::make({{L"DesignerID", [](int) { return Variant(L"Forms.Form"); }},
                                           {L"Name", [](int) { return Variant(L"Form1"); }}}));
    for (const HostEnvironment& environment : environments) {
        const Variant designer = hostDesigner(environment);
        components.push_back(HostObject::make({{L"DesignerID", [=](int) { return hostText(environment.designerId); }},
                                               {L"Designer", [=](int) { return designer; }},
                                               {L"Name", [=](int) { return hostText(environment.name); }}}));
    }
    return hostCollection(std::move(components));
}

inline IDispatch* dispatchOf(const Variant& value)
{
    return value.vt == VT_DISPATCH ? value.pdispVal : nullptr;
}

// The project and its code model, by slot

struct SlotObject;
using SlotRef = std::shared_ptr<SlotObject>;

/// One object of the code model. Which of its slots mean something depends on its role.
struct SlotObject
{
    enum class Role { project, codeModel, collection, element };

    static constexpr std::size_t slotCount = 41;

    void* const* table;
    std::atomic<ULONG> references{1};
    Role role;
    std::vector<GUID> interfaces;
    // A project's environment; the code model of a project, the elements of a code model, the members of an element.
    ComPtr<IDispatch> environment;
    SlotRef child;
    std::vector<SlotRef> items;
    int kind = 0;
    std::wstring fullName;
    bool derivesFromDataSet = false;

    IUnknown* unknown() { return reinterpret_cast<IUnknown*>(this); }

    static SlotRef make(Role role, std::vector<GUID> interfaces = {})
    {
        auto made = std::make_shared<SlotObject>();
        made->table = tableFor(role).data();
        made->role = role;
        made->interfaces = std::move(interfaces);
        return made;
    }

    /// Hands the object out with a reference of the client's.
    template <class Interface>
    static void handOut(const SlotRef& object, Interface** result)
    {
        *result = nullptr;
        if (!object)
            return;
        addRef(object.get());
        *result = reinterpret_cast<Interface*>(object.get());
    }

    static HRESULT STDMETHODCALLTYPE queryInterface(SlotObject* self, REFIID id, void** result)
    {
        *result = nullptr;
        const bool known = id == __uuidof(IUnknown) || id == __uuidof(IDispatch) ||
                           std::ranges::find(self->interfaces, id) != self->interfaces.end();
        if (!known)
            return E_NOINTERFACE;
        addRef(self);
        *result = self;
        return S_OK;
    }
    // The objects live as long as the test program (slotObjects), so the counts only count.
    static ULONG STDMETHODCALLTYPE addRef(SlotObject* self) { return ++self->references; }
    static ULONG STDMETHODCALLTYPE release(SlotObject* self) { return --self->references; }
    static HRESULT STDMETHODCALLTYPE typeInfoCount(SlotObject*, UINT*) { return E_NOTIMPL; }
    static HRESULT STDMETHODCALLTYPE typeInfo(SlotObject*, UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
    static HRESULT STDMETHODCALLTYPE idsOfNames(SlotObject*, REFIID, LPOLESTR*, UINT, LCID, DISPID*)
    {
        return E_NOTIMPL;
    }
    static HRESULT STDMETHODCALLTYPE invoke(SlotObject*, DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                            UINT*)
    {
        return E_NOTIMPL;
    }
    /// A slot that the role does not have: a client that calls it has the wrong table.
    static HRESULT STDMETHODCALLTYPE noSuchSlot(SlotObject*)
    {
        ADD_FAILURE() << "a slot that the host does not have was called";
        std::terminate();
    }

    static HRESULT STDMETHODCALLTYPE projectEnvironment(SlotObject* self, IDispatch** result)
    {
        *result = self->environment.get();
        if (*result)
            (*result)->AddRef();
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE childObject(SlotObject* self, IDispatch** result)
    {
        handOut(self->child, result);
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE item(SlotObject* self, VARIANT index, IDispatch** result)
    {
        *result = nullptr;
        if (index.vt != VT_I4 || index.lVal < 1 || static_cast<std::size_t>(index.lVal) > self->items.size())
            return E_INVALIDARG;
        handOut(self->items[index.lVal - 1], result);
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE count(SlotObject* self, long* result)
    {
        *result = static_cast<long>(self->items.size());
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE elementKind(SlotObject* self, int* result)
    {
        *result = self->kind;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE typeFullName(SlotObject* self, BSTR* result)
    {
        *result = SysAllocString(self->fullName.c_str());
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE isDerivedFrom(SlotObject* self, BSTR name, VARIANT_BOOL* result)
    {
        *result = self->derivesFromDataSet && std::wstring_view(name) == L"System.Data.DataSet" ? VARIANT_TRUE
                                                                                                : VARIANT_FALSE;
        return S_OK;
    }

    static const std::array<void*, slotCount>& tableFor(Role role)
    {
        static const auto tables = [] {
            std::array<std::array<void*, slotCount>, 4> made{};
            for (auto& table : made) {
                table.fill(reinterpret_cast<void*>(&noSuchSlot));
                table[0] = reinterpret_cast<void*>(&queryInterface);
                table[1] = reinterpret_cast<void*>(&addRef);
                table[2] = reinterpret_cast<void*>(&release);
                table[3] = reinterpret_cast<void*>(&typeInfoCount);
                table[4] = reinterpret_cast<void*>(&typeInfo);
                table[5] = reinterpret_cast<void*>(&idsOfNames);
                table[6] = reinterpret_cast<void*>(&invoke);
            }
            auto& project = made[static_cast<int>(Role::project)];
            project[14] = reinterpret_cast<void*>(&projectEnvironment);
            project[30] = reinterpret_cast<void*>(&childObject);
            made[static_cast<int>(Role::codeModel)][10] = reinterpret_cast<void*>(&childObject);
            auto& collection = made[static_cast<int>(Role::collection)];
            collection[10] = reinterpret_cast<void*>(&item);
            collection[11] = reinterpret_cast<void*>(&count);
            auto& element = made[static_cast<int>(Role::element)];
            element[11] = reinterpret_cast<void*>(&typeFullName);
            element[15] = reinterpret_cast<void*>(&elementKind);
            element[26] = reinterpret_cast<void*>(&childObject);
            element[28] = reinterpret_cast<void*>(&childObject);
            element[40] = reinterpret_cast<void*>(&isDerivedFrom);
            return made;
        }();
        return tables[static_cast<int>(role)];
    }
};

/// Every slot object made, kept until the test program ends, so that none goes while a client may hold it.
inline std::vector<SlotRef>& slotObjects()
{
    static std::vector<SlotRef> objects;
    return objects;
}

/// A code element: a namespace (a container of kind 2), another container, a class or a plain element.
struct CodeElement
{
    enum class Kind { namespaceElement, otherContainer, classElement, plain };
    Kind kind;
    std::wstring fullName;
    bool derivesFromDataSet = false;
    std::vector<CodeElement> members;
};

inline SlotRef makeCodeCollection(const std::vector<CodeElement>& elements);

inline SlotRef makeCodeElement(const CodeElement& element)
{
    using Kind = CodeElement::Kind;
    std::vector<GUID> interfaces;
    if (element.kind == Kind::namespaceElement || element.kind == Kind::otherContainer)
        interfaces.push_back(hostContainerId);
    else if (element.kind == Kind::classElement)
        interfaces.push_back(hostTypeId);
    SlotRef made = SlotObject::make(SlotObject::Role::element, interfaces);
    made->kind = element.kind == Kind::namespaceElement ? 2 : element.kind == Kind::otherContainer ? 5 : 1;
    made->fullName = element.fullName;
    made->derivesFromDataSet = element.derivesFromDataSet;
    made->child = makeCodeCollection(element.members);
    slotObjects().push_back(made);
    return made;
}

inline SlotRef makeCodeCollection(const std::vector<CodeElement>& elements)
{
    SlotRef collection = SlotObject::make(SlotObject::Role::collection);
    for (const CodeElement& element : elements)
        collection->items.push_back(makeCodeElement(element));
    slotObjects().push_back(collection);
    return collection;
}

/// A project whose code model holds the elements, owned by the environment given.
inline SlotRef makeHostProject(const std::vector<CodeElement>& elements, IDispatch* environment = nullptr)
{
    SlotRef codeModel = SlotObject::make(SlotObject::Role::codeModel);
    codeModel->child = makeCodeCollection(elements);
    slotObjects().push_back(codeModel);
    SlotRef project = SlotObject::make(SlotObject::Role::project, {hostProjectId});
    project->environment = environment;
    project->child = codeModel;
    slotObjects().push_back(project);
    return project;
}

} // namespace zentyr::test
