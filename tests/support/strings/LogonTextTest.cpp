/*
 * Checks that logon text survives encoding and decoding, and pins the exact encoded forms with a
 * table of zeros in the registry.
 */
#include "support/strings/LogonText.h"
#include "support/system/Profile.h"
#include "tests/harness/PrivateRegistry.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

TEST(LogonText, ComesBackWhateverItsLength)
{
    EXPECT_EQ(encodeLogonText(L""), L"");
    std::wstring text;
    for (int length = 1; length <= 140; ++length) {
        // The last value is 140 * 467 = 65,380, so every one fits 16 bits without wrapping, and
        // some are unpaired surrogates.
        text += static_cast<wchar_t>(length * 467);
        EXPECT_EQ(decodeLogonText(encodeLogonText(text)), text);
    }
}

TEST(LogonText, FormsAreAsWrittenOutByHandWhenTheTableMasksNothing)
{
    const test::PrivateRegistry machine(HKEY_LOCAL_MACHINE);
    // Encoded before the zeros are stored, so that the comparison below shows that the table
    // matters.
    const std::wstring masked = encodeLogonText(L"ab");
    const BYTE zeros[128] = {};
    ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, installationKey, L"LogonTextTable", REG_BINARY, zeros, sizeof zeros),
              ERROR_SUCCESS);

    // 00 00 04, 61 00 62, 00 00 00
    EXPECT_EQ(encodeLogonText(L"ab"), L"z0004Q@@R0000");
    EXPECT_NE(masked, L"z0004Q@@R0000");
    // 00 00 03, 61 62 63
    EXPECT_EQ(decodeLogonTextAnsi(L"0003QBFS"), "abc");
    // A count that disagrees, or a character that is no digit, leaves only the oldest form.
    EXPECT_EQ(decodeLogonTextAnsi(L"0009QBFS"), "0009QBFS");
    EXPECT_EQ(decodeLogonTextAnsi(L"z0003QBF~"), "z0003QBF~");
}

} // namespace
} // namespace zentyr
