#pragma once

#include "platform/BitmapData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace popups::account {

// What the profile form reads of either crop dialog. The dialog sends "complete" (after "Crop and Save") or
// "cancel" on itself, always after it has closed; its close box closes it without either.
class CroppingPopupInterface {
public:
    virtual ~CroppingPopupInterface() = default;

    // Null until "Crop and Save" succeeded; readable after the dialog has closed.
    virtual std::shared_ptr<const platform::BitmapData> get_croppedScaledBitmapData() const = 0;
    // The result as PNG; empty until then.
    virtual const std::vector<std::uint8_t>& get_croppedScaledBitmapDataByteArray() const = 0;
    // Ended by "Crop and Save" or "Cancel", so an event follows (or came) for its closing.
    virtual bool answered() const = 0;
};

} // namespace popups::account
