// https must refuse a server whose certificate nobody vouches for: a
// self-signed certificate for the right address is still a network error.

#include "platform/net/http_client.h"

#include "platform/net/loopback_server.h"
#include "platform/net/poll_until.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <optional>

namespace {

using platform::net::HttpClient;
using platform::net::HttpRequest;
using platform::net::HttpResponse;

// A fresh EC key and a certificate for 127.0.0.1 signed by that key itself.
struct SelfSigned {
    // Member initializers run in declaration order and before the constructor's body, so the key
    // and the empty certificate both exist when the body fills them in.
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* certificate = X509_new();

    SelfSigned() {
        // X.509 counts versions from zero, so 2 means version 3.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from a minute ago until an hour from now, so that the dates are not the reason for
        // the refusal.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // The issuer equals the subject and the signature comes from the certificate's own key, so
        // no outside authority stands behind it.
        X509_set_issuer_name(certificate, name);
        X509_sign(certificate, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
    SelfSigned(const SelfSigned&) = delete;
    SelfSigned& operator=(const SelfSigned&) = delete;
};

HttpResponse fetch(const std::string& url) {
    HttpClient client;
    HttpRequest request;
    request.url = url;
    std::optional<HttpResponse> answer;
    client.send(request, [&answer](const HttpResponse& r) { answer = r; });
    EXPECT_TRUE(nettest::pollUntil(client, [&] { return answer.has_value(); }));
    // After a timeout the check above has already failed the test; a default response lets the
    // caller's own checks still run.
    return answer.value_or(HttpResponse{});
}

TEST(Https, UntrustedCertificateIsANetworkError) {
    const SelfSigned tls;
    ASSERT_NE(tls.key, nullptr);
    auto secure = std::make_unique<httplib::SSLServer>(tls.certificate, tls.key);
    ASSERT_TRUE(secure->is_valid());
    // Atomic because the handler runs on a server thread while the test reads the flag on its own.
    std::atomic<bool> reached{false};
    secure->Get("/ok", [&reached](const httplib::Request&, httplib::Response& res) {
        reached = true;
        res.set_content("secret", "text/plain");
    });
    nettest::LoopbackServer server(std::move(secure));
    server.start();

    const HttpResponse r = fetch(server.url("ok", "https"));
    EXPECT_TRUE(r.done);
    EXPECT_TRUE(r.networkError);
    EXPECT_FALSE(r.httpError);
    // The text has to mention the certificate, which tells this refusal from other network errors,
    // such as a failed connection.
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
    EXPECT_EQ(r.body, "");
    EXPECT_FALSE(reached);
}

// The server answers in plain HTTP, so the TLS handshake cannot complete and the handler's "x"
// must not turn up as a body.
TEST(Https, PlainServerSpokenToOverTlsIsANetworkError) {
    nettest::LoopbackServer server;
    server.routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server.start();
    const HttpResponse r = fetch(server.url("ok", "https"));
    EXPECT_TRUE(r.networkError);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.body, "");
}

}  // namespace
