// The statuses of saved data. None but the title has a text of its own: each names the step that failed, its cause
// tells why, and the user sees them under the title.
#pragma once

#include "support/Status.h"

namespace zentyr::SavedDataError {

DEFINE_STRING(title, 29632, "Zentyr Reports: Saved Data Error");

// The batch buffers of records and of spilled fields.
DEFINE_STATUS(noBatchMade, 29593, "");
DEFINE_STATUS(itemNotStored, 29595, "");
DEFINE_STATUS(itemNotRead, 29596, "");
DEFINE_STATUS(spilledFieldsNotRead, 29597, "");
DEFINE_STATUS(spilledFieldsNotWritten, 29598, "");
DEFINE_STATUS(spilledFieldsNotFlushed, 29599, "");
DEFINE_STATUS(indexEntryNotRead, 29602, "");
DEFINE_STATUS(recordNotAdded, 29604, "");
DEFINE_STATUS(recordNotRead, 29605, "");
DEFINE_STATUS(batchesNotFinished, 29609, "");

// The store of saved records.
DEFINE_STATUS(recordNotAppended, 29636, "");
DEFINE_STATUS(formulaRecordNotAppended, 29637, "");
DEFINE_STATUS(recordsNotFinished, 29639, "");
DEFINE_STATUS(recordNotLocated, 29642, "");
DEFINE_STATUS(databaseRecordNotRead, 29643, "");
DEFINE_STATUS(formulaRecordNotRead, 29644, "");
DEFINE_STATUS(recordsNotFlushed, 29645, "");
DEFINE_STATUS(formulaRecordsNotFlushed, 29646, "");
DEFINE_STATUS(databaseSpilledFieldsNotFlushed, 29647, "");
DEFINE_STATUS(formulaSpilledFieldsNotFlushed, 29648, "");
DEFINE_STATUS(indexNotFlushed, 29649, "");
DEFINE_STATUS(recordNotPlaced, 29656, "");
DEFINE_STATUS(formulaRecordNotRecomputed, 29663, "");
DEFINE_STATUS(formulasNotReset, 29665, "");
DEFINE_STATUS(batchNotSorted, 29666, "");
DEFINE_STATUS(streamFilesNotMade, 29667, "");
DEFINE_STATUS(storeNotReset, 29668, "");
DEFINE_STATUS(savedDataNotTransferred, 29669, "");
DEFINE_STATUS(savedStreamMissing, 29671, "");

// The saved records of the oldest report files.
DEFINE_STATUS(legacySlotNotMade, 31626, "");
DEFINE_STATUS(legacyRecordsNotRead, 31627, "");
DEFINE_STATUS(legacyMemoNotRead, 31628, "");

} // namespace zentyr::SavedDataError
