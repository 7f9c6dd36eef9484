#pragma once
// One request inside the HTTP client: the libcurl easy handle with everything
// that must live as long as it does (the form body, the header list, the error
// buffer) and the reply as it arrives. Only http_client.cpp uses it.

#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <array>
#include <cstddef>
#include <string>

namespace platform::net {

class CurlTransfer {
public:
    // `handle` is null when libcurl could not set the request up; `setupError`
    // then says why and the request is reported as a network error.
    CurlTransfer(HttpClient::RequestId id, const HttpRequest& request, const HttpClient::Settings& settings);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    HttpClient::RequestId id() const { return id_; }
    CURL* handle() const { return handle_; }
    const std::string& setupError() const { return setupError_; }

    // The outcome once libcurl reported the transfer finished with `code`.
    HttpResponse finish(CURLcode code);
    // The outcome of a request that never started.
    HttpResponse failedSetup() const;

private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    bool configure(const HttpRequest& request, const HttpClient::Settings& settings);

    HttpClient::RequestId id_ = 0;
    CURL* handle_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string postBody_;
    std::string body_;
    std::string statusLine_;
    std::size_t maxBodyBytes_ = 0;
    bool bodyTooLarge_ = false;
    std::string setupError_;
    std::array<char, CURL_ERROR_SIZE> errorText_{};
};

}  // namespace platform::net
