/*
 * Names the session requests and their paths as constant members for callers to use.
 */
#pragma once

#include "api/APIEntity2.h"
#include "api/APINamespace.h"

namespace api::namespace_ {

// The endpoint group on "session".
class Sessions : public APINamespace {
public:
    Sessions() : APINamespace("session", true) {}

    const APIEntity2 createSession{"session"};
    // The id has its place inside this path, whereas create and delete use the bare one.
    const APIEntity2 updateSession{"session/{$ID}"};
    const APIEntity2 deleteSession{"session"};
    const APIEntity2 getSessionXML{"session/{$ID}/getXml"};
    const APIEntity2 moveSession{"session/Move"};
    const APIEntity2 getAll{"session/GetAllAsFoldersTree"};
    const APIEntity2 getAllAfterTime{"session/GetAllAfterTime"};
};

} // namespace api::namespace_
