#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {
class BitmapData;
} // namespace platform

namespace drill {

// Colour previews made and written on a worker of their own, so that a save does not wait for the reduction, the
// encoding and the disk. Jobs run one at a time in the order they were handed over; a job for a file whose earlier
// job has not started yet takes that job's place, so the newest picture of a file is the one that stays. Files are
// replaced atomically: a reader sees the old preview or the new one, never a part of one.
class PreviewWriter {
public:
    // Makes the picture on the worker; null writes nothing.
    using Picture = std::function<std::shared_ptr<platform::BitmapData>()>;
    // Makes the file's bytes from the picture, on the worker.
    using Encode = std::function<std::string(const platform::BitmapData&)>;
    // Told on the worker when the picture could not be made or written.
    using Failure = std::function<void(const std::string& error)>;

    // target: the file, already confined to its folder.
    static void write(const std::string& target, Picture picture, Encode encode, Failure failed);
    // Returns once no job for the file is waiting or running.
    static void waitFor(const std::string& target);
    // Returns once every job handed over so far has ended.
    static void waitIdle();
    // Hands over at once the jobs the calling thread still owes the writer (pictures it draws over its coming
    // frames); waitFor and waitIdle on that thread run it first, so that what they wait for includes them.
    // Replaces any earlier one; empty removes it.
    static void setOwedJobs(std::function<void()> handOver);
};

} // namespace drill
