// The seed designer files of a data report, which no program here writes: made from their grammar and layouts by the
// writers of the tests (tests/harness/DesignerFiles.h, DesignCacheFiles.h), so that the import of a data report meets
// damaged designer files, companion files and data-environment caches too.
#pragma once

#include <string>

namespace zentyr::stress {

/// The files of one seed, in the folder: the data report's designer file, its companion file, the data environment's
/// designer file and its cache file, which reads an SQLite file of sales beside them.
inline constexpr const wchar_t* designerSeedFiles[] = {L"DataReport1.dsr", L"DataReport1.dsx", L"Shop.dsr",
                                                       L"Shop.DCA"};
/// Which of them are text.
inline constexpr bool designerSeedIsText[] = {true, false, true, false};

/// A data report of every section kind with labels, text boxes, functions, a line, a shape, a bitmap, a JPEG
/// picture and one of a kind that the import refuses, a grouped command in its data environment, and the cache file and
/// the data; false if they could not be written.
bool makeDesignerSeeds(const std::wstring& folder);

/// Whether the folder's data report imports into a new report.
bool importsDesignerFiles(const std::wstring& folder);

} // namespace zentyr::stress
