#pragma once
// PostgreSQL array literals ("{1,2,3}", "{\"a\",\"b\"}") for the batch statements
// that unnest one bound array per column: a whole batch of accounts or rank tree
// changes then costs one round trip, and the values are still parameters.

#include <cstdint>
#include <string>
#include <string_view>

namespace server::storage {

class PgArray {
public:
    void add(std::int64_t value);
    // Quoted, with backslash and double quote escaped.
    void add(std::string_view text);
    void addNull();
    std::string literal() const { return "{" + body_ + "}"; }
    bool empty() const { return body_.empty(); }

private:
    void separate();
    std::string body_;
    bool first_ = true;
};

}  // namespace server::storage
