/*
 * Names the drill requests and their paths as constant members for callers to use.
 */
#pragma once

#include "api/APIEntity2.h"
#include "api/APINamespace.h"

namespace api::namespace_ {

// The endpoint group on "drills".
class Drills : public APINamespace {
public:
    Drills() : APINamespace("drills", true) {}

    // Create, update and delete share one path, so the path alone does not tell them apart; the
    // request made on them must.
    const APIEntity2 createDrill{"drills"};
    const APIEntity2 updateDrill{"drills"};
    const APIEntity2 deleteDrill{"drills"};
    const APIEntity2 getDrillXML{"drills/{$ID}/getXml"};
    const APIEntity2 moveDrill{"drills/Move"};
    const APIEntity2 getAll{"drills/GetAllAsFoldersTree"};
    const APIEntity2 getXmlByFileKey{"drills/GetXmlByFileKey"};
    const APIEntity2 getDrillThumbnailByFileKey{"drills/GetDrillThumbnailByFileKey"};
    const APIEntity2 getAllAfterTime{"drills/GetAllAfterTime"};
};

} // namespace api::namespace_
