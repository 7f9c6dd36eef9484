#include "platform/net/curl_transfer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace platform::net {
namespace {

long millisecondsOf(std::chrono::milliseconds duration) {
    return duration.count() < 0 ? 0L : static_cast<long>(duration.count());
}

std::string bodyTooLargeText(std::size_t limit) {
    return "reply body larger than " + std::to_string(limit) + " bytes";
}

// The status line without its line break ("HTTP/1.1 500 Internal Server Error").
std::string_view trimLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

CurlTransfer::CurlTransfer(HttpClient::RequestId id, const HttpRequest& request,
                           const HttpClient::Settings& settings)
    : id_(id), handle_(curl_easy_init()), maxBodyBytes_(settings.maxBodyBytes) {
    if (handle_ == nullptr) {
        setupError_ = "cannot create a transfer (out of memory)";
        return;
    }
    if (!configure(request, settings)) {
        curl_easy_cleanup(handle_);
        handle_ = nullptr;
    }
}

CurlTransfer::~CurlTransfer() {
    if (handle_ != nullptr) curl_easy_cleanup(handle_);
    curl_slist_free_all(headers_);
}

bool CurlTransfer::configure(const HttpRequest& request, const HttpClient::Settings& settings) {
    CURLcode code = CURLE_OK;
    // Stops at the first option libcurl refuses and remembers why.
    const auto set = [&](CURLcode result) {
        if (code == CURLE_OK) code = result;
    };
    set(curl_easy_setopt(handle_, CURLOPT_URL, request.url.c_str()));
    // Only the web: a server cannot redirect the game to file:// or any other scheme.
    set(curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(handle_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(handle_, CURLOPT_MAXREDIRS, 5L));
    // The frame loop's thread must never receive SIGALRM from a DNS time-out.
    set(curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, millisecondsOf(settings.connectTimeout)));
    set(curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, millisecondsOf(settings.totalTimeout)));
    // Certificates are always checked, peer and host name; nothing turns this off.
    set(curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYHOST, 2L));
    // The embedded server on this machine is never reached through a proxy.
    set(curl_easy_setopt(handle_, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1"));
    set(curl_easy_setopt(handle_, CURLOPT_USERAGENT, "runner"));
    set(curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorText_.data()));
    set(curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody));
    set(curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this));
    set(curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader));
    set(curl_easy_setopt(handle_, CURLOPT_HEADERDATA, this));
    // A declared length over the cap is refused before any of the body arrives.
    const auto declaredLimit = std::min<std::uint64_t>(maxBodyBytes_, std::numeric_limits<curl_off_t>::max());
    set(curl_easy_setopt(handle_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(declaredLimit)));

    if (request.method == HttpRequest::Method::post) {
        postBody_ = encodeForm(request.form);
        headers_ = curl_slist_append(headers_, "Content-Type: application/x-www-form-urlencoded");
        // No "Expect: 100-continue" round trip before a large form.
        headers_ = curl_slist_append(headers_, "Expect:");
        set(curl_easy_setopt(handle_, CURLOPT_POST, 1L));
        set(curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody_.size())));
        set(curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, postBody_.c_str()));
        set(curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_));
    } else {
        set(curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L));
    }
    if (code != CURLE_OK) {
        setupError_ = std::string("cannot set up the request: ") + curl_easy_strerror(code);
        return false;
    }
    return true;
}

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::size_t bytes = size * count;
    if (bytes > transfer.maxBodyBytes_ - transfer.body_.size()) {
        // Returning less than was offered makes libcurl abort the transfer.
        transfer.bodyTooLarge_ = true;
        return 0;
    }
    transfer.body_.append(data, bytes);
    return bytes;
}

std::size_t CurlTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    // Every response of the exchange (a redirect, a 100 Continue) starts with its
    // status line; the last one is the answer.
    if (line.starts_with("HTTP/")) transfer.statusLine_ = trimLine(line);
    return bytes;
}

HttpResponse CurlTransfer::finish(CURLcode code) {
    HttpResponse response;
    response.done = true;
    long status = 0;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        response.networkError = true;
        response.status = 0;
        if (bodyTooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = bodyTooLargeText(maxBodyBytes_);
        } else if (errorText_[0] != '\0') {
            response.error = errorText_.data();
        } else {
            response.error = curl_easy_strerror(code);
        }
        return response;  // a half-received body is never handed on
    }
    response.status = status;
    response.body = std::move(body_);
    if (status >= 400) {
        response.httpError = true;
        response.error = statusLine_.empty() ? "HTTP " + std::to_string(status) : statusLine_;
    }
    return response;
}

HttpResponse CurlTransfer::failedSetup() const {
    HttpResponse response;
    response.done = true;
    response.networkError = true;
    response.error = setupError_;
    return response;
}

}  // namespace platform::net
