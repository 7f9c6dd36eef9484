// Plain HTTP calls over libcurl (see http_client.h).

#include "http_client.h"

#include <curl/curl.h>

#include <memory>

namespace bench {
namespace {

// Makes one blocking request per call on a curl handle of its own, so concurrent callers share no
// handle. Both public calls go through perform, where a null form means GET and any other a POST,
// while collect appends each arriving piece to the reply's body.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

HttpReply perform(const std::string& url, const std::string* form) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    HttpReply reply;
    if (!curl) {
        return reply;
    }
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 30L);
    // Keeps libcurl's timeouts from using signals, which are unsafe with several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply.body);
    if (form != nullptr) {
        // libcurl keeps only this pointer, so the form must outlive the transfer.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, form->c_str());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(form->size()));
    }
    // After a failed transfer status stays 0, though body may hold a partial reply.
    if (curl_easy_perform(curl.get()) == CURLE_OK) {
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reply.status);
    }
    return reply;
}

}  // namespace

HttpReply httpGet(const std::string& url) {
    return perform(url, nullptr);
}

HttpReply httpPostForm(const std::string& url, const std::string& body) {
    return perform(url, &body);
}

}  // namespace bench
