/*
 * Names the folder requests and their paths as constant members for callers to use.
 */
#pragma once

#include "api/APIEntity2.h"
#include "api/APINamespace.h"

namespace api::namespace_ {

// The endpoint group on "fs".
class Folders : public APINamespace {
public:
    Folders() : APINamespace("fs", true) {}

    // Several members hold the bare "fs" path; what differs between them is the request the caller
    // makes.
    const APIEntity2 createFolder{"fs"};
    const APIEntity2 getFolders{"fs/GetAllFolders"};
    const APIEntity2 getFolderContent{"fs"};
    const APIEntity2 deleteFolder{"fs"};
    const APIEntity2 renameFolder{"fs"};
    const APIEntity2 moveFolder{"fs/Move"};
    const APIEntity2 moveRenameFolder{"fs//MoveAndRename"};
    const APIEntity2 getFoldersAfterTime{"fs/GetAllAfterTime"};
    const APIEntity2 getReadyMadeFolders{"fs/GetReadyMadeFolders"};
};

} // namespace api::namespace_
