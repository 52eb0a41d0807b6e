#pragma once

#include "platform/BitmapData.h"
#include "platform/ByteArray.h"
#include "platform/EventDispatcher.h"
#include "platform/Json.h"
#include "platform/Scheduler.h"
#include "platform/net/UrlStream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace utils {

// The client of one PDF web method. A subclass stores its fields, then runs init(): the signed-in coach's account is
// looked up, and with a usable id (a whole number above 0) the subclass builds its document in userId and posts it
// through createPDF. The reply collects in pdfByteArray. "complete" is raised only for a 2xx reply whose body is a
// PDF; every failure (lookup, status, body, transport, time limit) raises "ioError" with a short reason in its text.
// cancel() (and dispose) closes the stream: nothing is posted or raised afterwards. Main thread only.
class CreatePDF : public platform::EventDispatcher {
public:
    static constexpr const char* SESSION_PATH = "/VL/WebServices4.0/json.asmx/SessionToPDF";
    static constexpr const char* DRILL_PATH = "/VL/WebServices4.0/json.asmx/DrillToPDF";
    static constexpr const char* FIELD = "JsonData";
    static constexpr std::int64_t TRANSFER_LIMIT_MS = 300000;
    // ioError texts.
    static constexpr const char* NO_ACCOUNT = "no usable account";

    ~CreatePDF() override;

    virtual void userId(int id);
    void createPDF(const platform::Json& json, const std::string& url);
    void configureListeners(platform::net::UrlStream& stream);
    void removeListeners(platform::net::UrlStream& stream);
    void cancel();
    void dispose() { cancel(); }
    bool cancelled() const { return cancelled_; }
    std::optional<int> httpStatus() const { return status_; }

    static std::string convertBitmapDataToBase64String(const platform::BitmapData& bitmap);

    platform::ByteArray pdfByteArray;
    std::shared_ptr<platform::net::UrlStream> _urlStream;

protected:
    CreatePDF();
    // Starts the account lookup; the whole transfer must end within transferLimitMs of the post.
    void init(std::int64_t transferLimitMs = TRANSFER_LIMIT_MS);

private:
    void completeHandler(platform::Event& event);
    void httpStatusHandler(platform::Event& event);
    void initHandler(platform::Event& event);
    void ioErrorHandler(platform::Event& event);
    void openHandler(platform::Event& event);
    void progressHandler(platform::Event& event);
    void unLoadHandler(platform::Event& event);
    void onAccount(const platform::Json& reply);
    void fail(const std::string& reason);

    std::int64_t transferLimitMs_ = TRANSFER_LIMIT_MS;
    platform::CallLaterHandle limit_;
    std::optional<int> status_;
    bool cancelled_ = false;
    bool ended_ = false;
};

} // namespace utils
