// The question of where an object goes in the repository: the repository's publication dialog, in which the user picks
// a folder, or an object of the same kind to replace, and the name, and may change the author and the description.
//
//     RepositoryPublicationPrompt prompt(session, repositoryCommandKind);
//     prompt.description = L"Orders of a region";
//     RETURN_IF_ERROR(promptUser(prompt)); // Status::userCancelled when the user does not confirm
//     store(prompt.folderId, prompt.name, prompt.replacedId);
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/RepositorySession.h"
#include "support/user/UserInterface.h"

#include <string>

namespace zentyr {

class RepositoryPublicationPrompt final : public UserPrompt
{
public:
    RepositoryPublicationPrompt(ComPtr<IRepositorySession> session, std::wstring kind)
        : session(std::move(session)), kind(std::move(kind))
    {}

    std::string_view subject() const override { return "a place in the repository"; }
    bool hasDialog() const override { return true; }

    /// Whose folders and objects the dialog shows.
    ComPtr<IRepositorySession> session;
    /// The kind of the object that is published: only objects of this kind can be replaced.
    std::wstring kind;

    /// The folder that the object goes into; empty for the top folder.
    std::wstring folderId;
    /// An object of the same kind that the new one replaces; empty to add one.
    std::wstring replacedId;
    /// What the dialog starts with and gives back.
    std::wstring name;
    std::wstring author;
    std::wstring description;
};

} // namespace zentyr
