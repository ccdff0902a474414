/*
 * Translates the topic numbers of the engine's dialogs into the report's help contexts and shows
 * them through the application, behind a small COM object whose reference count is kept but frees
 * nothing.
 */
#include "olap/OlapHelpCallback.h"

#include "support/user/UserInterface.h"

#include <array>
#include <utility>

namespace zentyr {
namespace {

constexpr std::uint32_t generalContext = 2010000009;

/// The engine's topics that have a context of their own; the rest, 0 among them, show the general one.
constexpr std::array<std::pair<long, std::uint32_t>, 27> topicContexts{{
    {16, 2010000000}, {17, 2010000001}, {20, 2010000002}, {1, 2010000008},  {3, 2010000010},  {15, 2010000010},
    {27, 2010000010}, {33, 2010000011}, {5, 2010000012},  {28, 2010000012}, {9, 2010000013},  {31, 2010000013},
    {32, 2010000013}, {2, 2010000014},  {30, 2010000014}, {25, 2010000015}, {23, 2010000016}, {24, 2010000017},
    {11, 2010000018}, {12, 2010000018}, {13, 2010000018}, {14, 2010000018}, {18, 2010000019}, {19, 2010000019},
    {26, 2010000020}, {29, 2010000021}, {21, 2010000022},
}};

} // namespace

std::uint32_t olapHelpContextOf(long topic)
{
    // The first match wins, and a topic outside the table falls through to the general context:
    // topic 1 gives 2010000008, while topic 4 is not listed and gives 2010000009.
    for (const auto& [known, context] : topicContexts) {
        if (known == topic)
            return context;
    }
    return generalContext;
}

HRESULT OlapHelpCallback::QueryInterface(REFIID id, void** object)
{
    if (!object)
        return E_INVALIDARG;
    if (id != IID_IUnknown && id != __uuidof(IOlapHelpCallback)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IOlapHelpCallback*>(this);
    AddRef();
    return S_OK;
}

ULONG OlapHelpCallback::AddRef()
{
    return ++m_references;
}

ULONG OlapHelpCallback::Release()
{
    // The count is unsigned, so taking one from 0 would wrap round to a huge number; a surplus
    // Release leaves it at 0 instead.
    if (m_references > 0)
        --m_references;
    return m_references;
}

HRESULT OlapHelpCallback::HelpRequested(long topic, long /*reserved*/)
{
    userInterface().showHelp(olapHelpContextOf(topic));
    return S_OK;
}

} // namespace zentyr
