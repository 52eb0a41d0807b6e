#pragma once

#include "popups/sessionPlanner/SessionModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Timer;
}

namespace popups::sessionPlanner {

namespace alerts {
class MissingDrillsEvent;
class MissingDrillsInSessionAlert;
} // namespace alerts

// Reads a saved session into a model step by step on a 128 ms timer behind the wait mask: a few idle ticks, the
// read through the sessions store, the question about missing drills, the drills' loads (at most 10 s), then the
// continuation. One loader at a time; a refused text leaves the model as it was and names the file in a notice.
class SessionLoader : public std::enable_shared_from_this<SessionLoader> {
public:
    static constexpr int TICK_MS = 128;
    static constexpr int LOAD_WAIT_MS = 10000;

    enum class Step { Delay1, Delay2, Delay3, Delay4, Next, Reading, Loading, Success, Cont, Error, ErrorWait,
                      ErrorDone, Exit };
    using Continuation = std::function<void()>;

    // The running loader, or null (traced) while another one runs.
    static std::shared_ptr<SessionLoader> start(std::shared_ptr<SessionModel> model, Continuation continuation,
                                                std::string path);
    static bool running();

    Step step() const { return _step; }
    const std::shared_ptr<alerts::MissingDrillsInSessionAlert>& alert() const { return _alert; }

private:
    SessionLoader(std::shared_ptr<SessionModel> model, Continuation continuation, std::string path);
    void begin();
    void tick();
    void readFile();
    void onText(const std::optional<std::string>& text);
    // Reads the text into the model and starts its drills' loads; false (the user told) when the text is refused.
    bool fill();
    // The model untouched, the mask hidden and the file named in the stores' file-error notice.
    void refuse(const std::string& reason);
    void awaitLoads();
    void loadsDone();
    void askAboutMissingDrills();
    void onMissingDrillsEvent(alerts::MissingDrillsEvent& event);
    void finish();

    std::shared_ptr<SessionModel> _model;
    Continuation _continuation;
    std::string _path;
    Step _step = Step::Delay1;
    std::string _choice;
    std::optional<std::string> _text;
    std::vector<std::string> _missing;
    bool _answered = false;
    int _loadTicks = 0;
    std::shared_ptr<platform::Timer> _timer;
    std::shared_ptr<alerts::MissingDrillsInSessionAlert> _alert;
};

} // namespace popups::sessionPlanner
