#pragma once

// A log-submission service on 127.0.0.1 that answers every post with the reply the test
// chooses and keeps what was posted.

#include <httplib.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "protocol/BackendApi.h"

namespace log_testing {

class LocalLogService {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };
    struct Post {
        std::string contentType;
        std::string body;
    };

    explicit LocalLogService(Reply reply) : reply_(std::move(reply)) {
        server_.Post(std::string(protocol::LOG_SUBMISSION_PATH), [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            posts_.push_back({request.get_header_value("Content-Type"), request.body});
            response.status = reply_.status;
            response.set_content(reply_.body, "application/json");
            // Closing at once spares the test the wait for an idle connection when the server stops.
            response.set_header("Connection", "close");
        });
        server_.set_keep_alive_timeout(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LocalLogService() {
        // stop() only takes effect once the accept loop runs.
        for (int i = 0; i < 10'000 && !server_.is_running(); ++i) std::this_thread::yield();
        server_.stop();
        thread_.join();
    }
    LocalLogService(const LocalLogService&) = delete;
    LocalLogService& operator=(const LocalLogService&) = delete;

    std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<Post> Posts() {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    std::size_t PostCount() {
        std::lock_guard lock(mutex_);
        return posts_.size();
    }

private:
    httplib::Server server_;
    Reply reply_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Post> posts_;
};

}  // namespace log_testing
