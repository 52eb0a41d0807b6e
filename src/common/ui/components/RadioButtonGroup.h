#pragma once

#include "common/ui/components/IDisposable.h"
#include "common/ui/components/RadioButton.h"
#include "platform/EventDispatcher.h"

#include <memory>
#include <vector>

namespace common::ui::components {

// Makes its radio buttons exclusive: on a button's "change" only that button stays selected, and the very event
// is dispatched again from the group.
class RadioButtonGroup : public platform::EventDispatcher, public IDisposable {
public:
    explicit RadioButtonGroup(int defaultIndex = 0) : _selectedDefaultIndex(defaultIndex) {}
    ~RadioButtonGroup() override { dispose(); }

    // Selects the button added at the default index (no event); never unselects.
    void add(const std::shared_ptr<RadioButton>& button);
    void addButtons(const std::vector<std::shared_ptr<RadioButton>>& buttons);
    void onButtonChange(platform::Event& event);
    void deselectAll();
    void dispose() override;

    std::vector<std::shared_ptr<RadioButton>> _group;
    int _selectedDefaultIndex;
};

} // namespace common::ui::components
