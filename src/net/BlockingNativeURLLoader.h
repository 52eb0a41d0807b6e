#pragma once

#include "net/BaseNativeURLLoader.h"

#include <memory>
#include <semaphore>

namespace net {

// A request made on any thread but the main one: it joins the front of the queue and `load` returns when the
// exchange is over (or broken by the shutdown); then responseCode and data hold the result.
class BlockingNativeURLLoader : public BaseNativeURLLoader {
public:
    static std::shared_ptr<BlockingNativeURLLoader> create();

    void go() override;
    void requestComplete() override;
    void breakRequest() override;

protected:
    BlockingNativeURLLoader() = default;

private:
    // Keeps a release that comes before the wait, so a quick worker cannot be missed.
    std::counting_semaphore<> _lock{0};
};

} // namespace net
