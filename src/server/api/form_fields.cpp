/*
 * Turns a request body into a form and its fields into checked values. readForm() comes first and
 * bounds the whole form; the other functions then look up one field each and return a copy or a
 * number. Any failed check leaves as a RequestError, whose status and reason become the reply.
 */
#include "server/api/form_fields.h"

#include "protocol/fields.h"
#include "protocol/utf8.h"
#include "server/auth/session_token.h"

namespace server::api {
namespace {

std::string quoted(std::string_view name) { return "field \"" + std::string(name) + "\""; }

}  // namespace

std::optional<std::string> optionalText(const protocol::Form& form, std::string_view name, std::size_t maxBytes) {
    const std::optional<std::string_view> value = form.find(name);
    if (!value) return std::nullopt;
    // The limit counts bytes, not characters: a two-byte letter such as "é" uses two. It comes
    // first, so an overlong value is not scanned.
    if (value->size() > maxBytes) {
        throw RequestError(400, quoted(name) + " is longer than " + std::to_string(maxBytes) + " bytes");
    }
    if (!protocol::utf8::isValid(*value)) throw RequestError(400, quoted(name) + " is not valid UTF-8");
    // NUL is valid UTF-8, so the check above lets it through.
    if (value->find('\0') != std::string_view::npos) throw RequestError(400, quoted(name) + " holds a NUL character");
    return std::string(*value);
}

std::string requireText(const protocol::Form& form, std::string_view name, std::size_t maxBytes) {
    std::optional<std::string> value = optionalText(form, name, maxBytes);
    // Only an absent field fails here; one sent with an empty value passes as an empty string.
    if (!value) throw RequestError(400, quoted(name) + " is missing");
    return std::move(*value);
}

std::int32_t requireInteger(const protocol::Form& form, std::string_view name) {
    const std::optional<std::string_view> value = form.find(name);
    if (!value) throw RequestError(400, quoted(name) + " is missing");
    const std::optional<std::int32_t> number = protocol::parseInteger(*value);
    if (!number) throw RequestError(400, quoted(name) + " is not a decimal integer within 32 bits");
    return *number;
}

std::string requireToken(const protocol::Form& form) {
    const std::optional<std::string_view> token = form.find(protocol::field::token);
    // This looks only at the token's form; whether a session exists is for the caller to ask the
    // storage.
    if (!token || !auth::looksLikeToken(*token)) throw RequestError(401, "no valid session token");
    return std::string(*token);
}

protocol::Form readForm(std::string_view body) {
    protocol::FormLimits limits;
    // These bounds apply to every route, before any field's own limit.
    limits.maxFields = 64;
    limits.maxNameBytes = 64;
    limits.maxValueBytes = 4096;
    protocol::FormDecodeResult decoded = protocol::decodeForm(body, limits);
    if (decoded.status != protocol::FormDecodeResult::Status::ok) {
        throw RequestError(400, "malformed form: " + decoded.error);
    }
    return std::move(decoded.form);
}

}  // namespace server::api
