/*
 * Shows file choosers through GTK, or plays back scripted answers when there is no display to use.
 * The choice falls on the first call of current() and holds for the rest of the run. In both
 * backends show only registers the request and its callback, and the answer is delivered later: by
 * GTK's main loop, or by pairing waiting callbacks with queued answers in order. The scripted
 * state is a single object behind static calls, so a test can fill and inspect it without holding
 * the backend.
 */
#include "platform/DialogBackend.h"

#include "platform/Trace.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string_view>

namespace platform {
namespace {

// push fills answers and show fills waiting; pump takes from the front of both. requests is a log
// that grows until reset.
struct Script {
    std::deque<dialog::Answer> answers;
    std::vector<dialog::Request> requests;
    std::deque<std::function<void(dialog::Answer)>> waiting;
};

Script& script() {
    static Script s;
    return s;
}

// Adds "*.jpg" and "*.JPG" for each pattern of "*.jpg;*.png".
void addPatterns(GtkFileFilter* filter, const std::string& patterns) {
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        // The last pattern has no semicolon after it. Ending it at the size moves start to size +
        // 1, which stops the loop.
        if (end == std::string::npos) end = patterns.size();
        std::string p = patterns.substr(start, end - start);
        // For a pattern of blanks alone the search finds nothing and erase clears the whole
        // string, so the pattern is skipped below.
        p.erase(0, p.find_first_not_of(' '));
        p.erase(p.find_last_not_of(' ') + 1);
        if (!p.empty()) {
            gtk_file_filter_add_pattern(filter, p.c_str());
            gchar* upper = g_utf8_strup(p.c_str(), -1);
            gtk_file_filter_add_pattern(filter, upper);
            g_free(upper);
        }
        start = end + 1;
    }
}

class GtkDialogs : public DialogBackend {
public:
    void show(const dialog::Request& request, std::function<void(dialog::Answer)> done) override {
        const bool save = request.kind == dialog::Request::Kind::Save;
        GtkFileChooserNative* native = gtk_file_chooser_native_new(
            request.title.empty() ? nullptr : request.title.c_str(), nullptr,
            save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, save ? "_Save" : "_Open",
            "_Cancel");
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
        if (save) {
            gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
            gtk_file_chooser_set_current_name(chooser, request.suggestedName.c_str());
        }
        if (!request.startFolder.empty()) gtk_file_chooser_set_current_folder(chooser, request.startFolder.c_str());
        for (const auto& f : request.filters) {
            GtkFileFilter* filter = gtk_file_filter_new();
            gtk_file_filter_set_name(filter, f.description.c_str());
            addPatterns(filter, f.extension);
            gtk_file_chooser_add_filter(chooser, filter); // takes the floating reference
        }
        // A GTK signal carries a bare pointer, so the callback moves to the heap and onResponse
        // takes ownership back. This counts on one response per chooser.
        auto* pending = new std::function<void(dialog::Answer)>(std::move(done));
        g_signal_connect(native, "response", G_CALLBACK(onResponse), pending);
        gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
    }

    void pump() override {
        // FALSE means do not block: the loop handles the events that are ready and returns.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }

private:
    static void onResponse(GtkNativeDialog* native, gint response, gpointer data) {
        std::unique_ptr<std::function<void(dialog::Answer)>> done(
            static_cast<std::function<void(dialog::Answer)>*>(data));
        // Any response other than accept, such as closing the window, counts as cancel.
        dialog::Answer answer = dialog::Cancel{};
        if (response == GTK_RESPONSE_ACCEPT) {
            gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native));
            if (path) {
                answer = dialog::Accept{path};
            } else {
                // A null file name means that the location has no local path; its URI is then
                // reported in the failure.
                gchar* uri = gtk_file_chooser_get_uri(GTK_FILE_CHOOSER(native));
                answer = dialog::Fail{"the chosen location is not a local file", uri ? uri : ""};
                g_free(uri);
            }
            g_free(path);
        }
        // The chooser is released before the callback runs, so the callback may open another one.
        // The answer already holds copies of its strings.
        g_object_unref(native);
        (*done)(std::move(answer));
    }
};

bool wantsScripted() {
    const char* backend = std::getenv("VELLORA_BACKEND");
    if (backend && std::string_view(backend) == "headless") return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset, so either one with a value is enough to
    // try GTK.
    return !(x11 && *x11) && !(wayland && *wayland);
}

} // namespace

DialogBackend& DialogBackend::current() {
    // Static objects keep the returned reference valid for later calls.
    static ScriptedDialogs scripted;
    static GtkDialogs gtk;
    // GTK is started on first use only, and never without a display.
    static const bool useGtk = [] {
        if (wantsScripted()) return false;
        if (gtk_init_check(nullptr, nullptr)) return true;
        trace("GTK could not start: open and save dialogs answer \"cancel\"");
        return false;
    }();
    if (useGtk) return gtk;
    return scripted;
}

void ScriptedDialogs::push(dialog::Answer answer) { script().answers.push_back(std::move(answer)); }

const std::vector<dialog::Request>& ScriptedDialogs::requests() { return script().requests; }

void ScriptedDialogs::reset() { script() = Script{}; }

void ScriptedDialogs::show(const dialog::Request& request, std::function<void(dialog::Answer)> done) {
    script().requests.push_back(request);
    script().waiting.push_back(std::move(done));
}

void ScriptedDialogs::pump() {
    auto& s = script();
    while (!s.waiting.empty()) {
        // Callback and answer leave their queues before the call, because the callback may itself
        // call show or push. A request it adds is answered in this same loop.
        auto done = std::move(s.waiting.front());
        s.waiting.pop_front();
        dialog::Answer answer = dialog::Cancel{};
        if (!s.answers.empty()) {
            answer = std::move(s.answers.front());
            s.answers.pop_front();
        }
        done(std::move(answer));
    }
}

} // namespace platform
