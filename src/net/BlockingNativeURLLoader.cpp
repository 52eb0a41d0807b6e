/*
 * Makes the asynchronous exchange synchronous by parking the calling thread on a semaphore that
 * either ending releases.
 */
#include "net/BlockingNativeURLLoader.h"

#include "net/NativeURLLoaderQueue.h"

namespace net {

std::shared_ptr<BlockingNativeURLLoader> BlockingNativeURLLoader::create() {
    return std::shared_ptr<BlockingNativeURLLoader>(new BlockingNativeURLLoader());
}

void BlockingNativeURLLoader::go() {
    queue().add(sharedAs<BlockingNativeURLLoader>(), true);
    // After a shutdown, add calls breakRequest on this same thread, so the permit is already here.
    _lock.acquire();
}

void BlockingNativeURLLoader::requestComplete() { _lock.release(); }

void BlockingNativeURLLoader::breakRequest() { _lock.release(); }

} // namespace net
