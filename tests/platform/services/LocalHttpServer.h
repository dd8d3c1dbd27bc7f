#pragma once

// A small HTTP server on 127.0.0.1 for client tests. "/slow" holds its reply
// until Release, so a test can keep a request in flight as long as it needs.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace platform::testing {

class LocalHttpServer {
public:
    static constexpr std::size_t BIG_SIZE = 1000;  ///< bytes in the "/big" replies

    LocalHttpServer() {
        AddRoutes();
        // Bounds how long stopping waits on a connection a client left open.
        server_.set_keep_alive_timeout(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~LocalHttpServer() {
        Release();
        // stop() only takes effect once the accept loop runs.
        for (int i = 0; i < 10'000 && !server_.is_running(); ++i) std::this_thread::yield();
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        released_changed_.notify_all();
    }

private:
    void AddRoutes() {
        server_.Get("/headers", [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("X-Reply", "yes");
            response.set_content(request.get_header_value("X-Probe"), "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.status = 201;
            response.set_content(request.body, request.get_header_value("Content-Type").c_str());
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(BIG_SIZE, 'x'), "text/plain");
        });
        // No length up front, so only counting the bytes as they come can stop it.
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset < BIG_SIZE)
                    sink.write(std::string(100, 'y').data(), 100);
                else
                    sink.done();
                return true;
            });
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            released_changed_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
            response.set_content("late", "text/plain");
        });
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_changed_;
    bool released_ = false;
};

}  // namespace platform::testing
