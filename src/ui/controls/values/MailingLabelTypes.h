// The types of mailing label that the report creation wizard offers, read from the labels file in the folder of the
// shared files ("CommonFiles" under the product's machine-wide key): "labels_XX.txt", else the file of the user
// interface's language ("labels_ENU.txt", then "labels_EN.txt"), else "labels_EN.txt".
//
// The file is UTF-16 text with its byte-order mark, or 8-bit text in the system's code page. Each record is a line:
//
//     "Make" "Label 1" 36 18 36 18 252 72 9 0
//
// two quoted texts and eight numbers in twentieths of the unit kept (points, so that the records hold twips). Lines
// that do not start with a double quote are notes and are passed over; reading stops at the first record that cannot
// be read, keeping those before it.
//
//     MailingLabelTypes types;
//     RETURN_IF_ERROR(loadMailingLabelTypes(types));
#pragma once

#include "model/RDReportKindLayout.h"
#include "support/Status.h"

#include <windows.h>

#include <string>
#include <vector>

namespace zentyr::ui {

struct VMailingLabelType
{
    /// "Make (Label 1)", or "Make" when the second text is empty.
    std::wstring displayName;
    /// The line's second, fourth, first and third numbers.
    RECT rectangle{};
    /// The two texts and the fifth to eighth numbers: the label's size and the gaps between labels.
    RDReportKindLayout settings;
};

using MailingLabelTypes = std::vector<VMailingLabelType>;

/// Empties `types` and fills them from the first labels file that loads. Status::notSupported when the installation
/// names no folder of shared files; when no file loads, the status of the last one tried.
Status loadMailingLabelTypes(MailingLabelTypes& types);

/// The same, from the files whose names start with `prefix` ("C:\Shared\labels_").
Status loadMailingLabelTypesFrom(const std::wstring& prefix, MailingLabelTypes& types);

/// The records of one file. Status::fileNotFound when it cannot be opened, FileError::invalidFile when it is empty,
/// Status::notImplemented for UTF-8 and big-endian UTF-16 text.
Status readMailingLabelFile(const std::wstring& path, MailingLabelTypes& types);

} // namespace zentyr::ui
