// The layouts of Japanese and Korean put some groups of controls of the selection dialogs the other way round: the
// dialogs that have such groups exchange them as they open.
//
//     exchangeControlGroups(dialog, operatorGroup, valueGroup, true); // nothing in other languages
#pragma once

#include <windows.h>

#include <span>

namespace zentyr::ui {

/// The language of the user interface: the one place where the dialogs read it. It is the system's
/// (`GetUserDefaultUILanguage`) unless a language was fixed for this process.
LANGID userInterfaceLanguage();

/// Fixes the answer of `userInterfaceLanguage` for this process, so that a test program can lay its dialogs out as in
/// that language; 0 gives the system's answer back.
void fixUserInterfaceLanguage(LANGID language);

/// Whether the user interface's language is Japanese or Korean.
bool isJapaneseOrKoreanUi();

/// In such a user interface the two groups of controls change places (side by side, or one above the other), and the
/// tab key visits the first group before the second; elsewhere nothing changes. Missing controls are skipped.
void exchangeControlGroups(HWND dialog, std::span<const int> first, std::span<const int> second, bool horizontal);

} // namespace zentyr::ui
