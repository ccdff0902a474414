// What the OLAP engine's tests share. They reach the engine as a report does: through its registered classes.
#pragma once

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/ErrorInfo.h"
#include "framework/Variant.h"
#include "interfaces/olap/OlapEngine.h"

#include <gmock/gmock.h>

namespace zentyr::test {

/// The description of the thread's last error, for the message of a failed expectation.
inline std::string lastOlapError()
{
    const std::optional<ErrorInfo> error = takeErrorInfo();
    if (!error)
        return "(no error information)";
    std::string text;
    for (const wchar_t character : error->description)
        text += character < 0x80 ? static_cast<char>(character) : '?';
    return text;
}

#define EXPECT_OLAP_DONE(...) EXPECT_EQ((__VA_ARGS__), S_OK) << ::zentyr::test::lastOlapError()
#define ASSERT_OLAP_DONE(...) ASSERT_EQ((__VA_ARGS__), S_OK) << ::zentyr::test::lastOlapError()

inline std::wstring takeText(BSTR text)
{
    std::wstring taken(bstrView(text));
    SysFreeString(text);
    return taken;
}

} // namespace zentyr::test
