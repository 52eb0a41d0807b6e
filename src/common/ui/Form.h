#pragma once

#include "common/ui/Box.h"
#include "common/ui/FormGroup.h"
#include "common/ui/Ordered.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace common::ui {

// A box laying its items out in one row or one column that finds every form group among them (inside nested rows
// and columns too, but never inside another form) and reads or writes all their values at once, keyed by each
// group's field. `initialize` runs once at the first arrival on the stage, `dispose` once at the first departure.
class Form : public Box {
    PLATFORM_CLASS(Form)

    using FormData = components::form::FormControl::Value;
    using Items = Ordered::Items;

    static constexpr const char* HORIZONTAL = "horizontal";
    static constexpr const char* VERTICAL = "vertical";

    // Throws "Unknown form type: <type>" for any type but the two (case counts).
    static std::shared_ptr<Form> create(const Items& items, const std::optional<std::string>& type = {});

    // An object with one entry per group.
    FormData get_data() const;
    // Writes each known key (an unknown one is traced), then returns the values as the controls now hold them.
    FormData set_data(const FormData& data);
    double get_actualHeight() const { return formContainer_->actualHeight; }
    const std::shared_ptr<Ordered>& formContainer() const { return formContainer_; }
    const std::map<std::string, std::shared_ptr<FormGroup>>& formGroups() const { return formGroups_; }
    const std::vector<std::shared_ptr<Form>>& subforms() const { return subforms_; }

    virtual void initialize() {}
    virtual void dispose() {}

protected:
    Form() = default;
    void init(const Items& items, const std::optional<std::string>& type);

private:
    void addFormGroupsFromOrdered(const Items& children);
    void fileGroup(const std::shared_ptr<platform::DisplayObject>& item);
    void addedToStageHandler();
    void removedFromStageHandler();

    std::shared_ptr<Ordered> formContainer_;
    std::map<std::string, std::shared_ptr<FormGroup>> formGroups_;
    std::vector<std::shared_ptr<Form>> subforms_;
};

} // namespace common::ui
