#pragma once

#include "Main.h"

#include <memory>

// The root display object: the application object, placed in the root container before it builds itself.
class DocumentClass : public Main {
    PLATFORM_CLASS(DocumentClass)

    // Joins the container, builds the application object, then runs its on-stage start-up.
    static std::shared_ptr<DocumentClass> create(const std::shared_ptr<platform::DisplayObjectContainer>& root);

protected:
    DocumentClass() = default;
    bool startsProgram() const override { return true; }
};
