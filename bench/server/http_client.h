#pragma once
// The few plain HTTP calls the benchmark makes itself (health, sign-ins), over libcurl.

#include <string>

namespace bench {

struct HttpReply {
    long status = 0;  // 0: no reply
    std::string body;
};

HttpReply httpGet(const std::string& url);
HttpReply httpPostForm(const std::string& url, const std::string& body);

}  // namespace bench
