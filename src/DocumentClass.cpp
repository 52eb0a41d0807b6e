#include "DocumentClass.h"

std::shared_ptr<DocumentClass> DocumentClass::create(const std::shared_ptr<platform::DisplayObjectContainer>& root) {
    std::shared_ptr<DocumentClass> document(new DocumentClass());
    root->addChild(document);
    document->init();
    // The handlers registered while building missed the stage's own "addedToStage".
    document->dispatchEvent(platform::Event(platform::Event::ADDED_TO_STAGE));
    return document;
}
