#pragma once
// Reading the fields of a request's form, each refused with a clear reason (and
// the right status) when it is missing, too long, not UTF-8 or not an integer.
// The reasons name the field, never its value.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "protocol/form.h"

namespace server::api {

// A request refused for a reason that the client may read and the log may keep.
class RequestError : public std::runtime_error {
public:
    RequestError(int status, const std::string& reason) : std::runtime_error(reason), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

// A text field: present, valid UTF-8 without NUL, at most `maxBytes` bytes (400).
std::string requireText(const protocol::Form& form, std::string_view name, std::size_t maxBytes);
// The same for a field that may be left out.
std::optional<std::string> optionalText(const protocol::Form& form, std::string_view name, std::size_t maxBytes);
// An integer field: present, a decimal integer within 32 bits (400).
std::int32_t requireInteger(const protocol::Form& form, std::string_view name);
// The session token of an account request; missing or malformed is 401.
std::string requireToken(const protocol::Form& form);

// Decodes the body; a form that cannot be read is 400.
protocol::Form readForm(std::string_view body);

}  // namespace server::api
