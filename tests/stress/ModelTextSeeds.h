// The seed text of a report object as the repository keeps it: made by the serializer from a text object of a report,
// so that damaged texts meet both the repository's reader and the report object that takes on what it reads.
#pragma once

#include "tests/stress/Mutator.h"

#include <string>

namespace zentyr::stress {

/// The text, in UTF-8, of a text object of two paragraphs with a border, a back colour and a limit of lines; false if
/// it could not be made or written.
bool makeModelTextSeed(const std::wstring& path);

/// Damages the text by its grammar, a character of it changed, taken out or put in, or a number made a telling one;
/// now and then as raw bytes. Says what was done.
std::string damageModelText(Bytes& file, Random& random);

/// Whether the text, stored in a repository file of its own beside it, is taken on by a text object that is linked to
/// it.
bool readsModelText(const std::wstring& path);

} // namespace zentyr::stress
