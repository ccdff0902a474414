// The statuses and texts of the automation boundary.
#pragma once

#include "support/Status.h"

namespace zentyr {

/// What the failures of other COM servers, such as the repository, come to.
namespace ForeignError {

DEFINE_STATUS(failed, 31937, "The request could not be completed.");
DEFINE_STATUS(accessDenied, 31939, "Access to the requested item was denied.");
DEFINE_STATUS(aborted, 31940, "The request was aborted.");
DEFINE_STATUS(repositoryRequest, 31943, "The repository could not carry out the request.");
DEFINE_STATUS(repositoryAccess, 31944, "The repository could not be accessed.");
DEFINE_STATUS(repositoryItem, 31945, "The repository item could not be processed.");
DEFINE_STATUS(repositoryStorage, 31946, "The repository reported a storage error.");
DEFINE_STATUS(repositoryConnection, 31947, "The connection to the repository failed.");

} // namespace ForeignError

namespace ComText {

DEFINE_STRING(confirmDelete, 22820, "Are you sure you want to delete '%1s'?");
DEFINE_STRING(confirmDeleteCaption, 22821, "Confirm Delete");
/// The description of a failure none of whose errors has a message of its own: a host is never left without one.
DEFINE_STRING(unexplainedFailure, 31948, "The request could not be completed (error %1l).");

} // namespace ComText

} // namespace zentyr
