#pragma once

#include "common/ui/components/IDisposable.h"
#include "common/ui/components/RadioButton2.h"
#include "platform/EventDispatcher.h"

#include <memory>
#include <vector>

namespace common::ui::components {

// Makes image radio buttons exclusive and names the one chosen last; re-dispatches the very "change" event.
class RadioButton2Group : public platform::EventDispatcher, public IDisposable {
public:
    explicit RadioButton2Group(int defaultIndex = 0) : _selectedDefaultIndex(defaultIndex) {}
    ~RadioButton2Group() override { dispose(); }

    void add(const std::shared_ptr<RadioButton2>& button);
    void onButtonChange(platform::Event& event);
    void deselectAll();
    void dispose() override;

    std::vector<std::shared_ptr<RadioButton2>> _group;
    int _selectedDefaultIndex;
    std::shared_ptr<RadioButton2> selected;
};

} // namespace common::ui::components
