/*
 * Checks that form fields reach a server exactly as given. The first tests compare the encoder's
 * output with fixed strings. The others post through HttpClient to a local server whose handler
 * keeps the raw body, the content type and the decoded fields, so the encoding is also judged by
 * an independent decoder. The handler writes these members before it replies, so they may be read
 * only once post has returned.
 */
#include "platform/net/http_client.h"

#include "platform/net/loopback_server.h"
#include "platform/net/poll_until.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::net::encodeForm;
using platform::net::FormField;
using platform::net::HttpClient;
using platform::net::HttpRequest;
using platform::net::HttpResponse;

TEST(FormEncoding, KeepsOnlyUnreservedCharacters) {
    struct Case {
        std::string value;
        std::string encoded;
    };
    // A space becomes %20 and a plus sign %2B, because a form decoder reads a bare plus as a
    // space. Text outside ASCII is encoded byte by byte from its UTF-8 form: ë is the two bytes C3
    // AB, hence %C3%AB.
    const std::vector<Case> cases = {
        {"-5", "-5"},
        {"0", "0"},
        {"Az09-._~", "Az09-._~"},
        {"two words", "two%20words"},
        {"a&b", "a%26b"},
        {"x=y", "x%3Dy"},
        {"1+1", "1%2B1"},
        {"100%", "100%25"},
        {"k@L@lO@k", "k%40L%40lO%40k"},
        {"a/b?c#d", "a%2Fb%3Fc%23d"},
        {"\n\t", "%0A%09"},
        {"Zoë", "Zo%C3%AB"},
        {"名前", "%E5%90%8D%E5%89%8D"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(encodeForm({{"v", c.value}}), "v=" + c.encoded);
    }
}

TEST(FormEncoding, KeepsTheFieldOrderAndEncodesNames) {
    EXPECT_EQ(encodeForm({{"name", "Zoë"}, {"distance", "0"}, {"score", "-5"}, {"a b", "c"}}),
              "name=Zo%C3%AB&distance=0&score=-5&a%20b=c");
    EXPECT_EQ(encodeForm({}), "");
    // An empty field still writes its equals sign, so two of them give two signs joined by an
    // ampersand, while a form without fields gives an empty string.
    EXPECT_EQ(encodeForm({{"", ""}, {"", ""}}), "=&=");
}

class FormPostTest : public ::testing::Test {
protected:
    FormPostTest() {
        server.routes().Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            rawBody = req.body;
            contentType = req.get_header_value("Content-Type");
            // One test may post several times, so the fields of the previous request have to go
            // first.
            decoded.clear();
            for (const auto& [name, value] : req.params) decoded.push_back({name, value});
            res.set_content("stored", "text/plain");
        });
        server.start();
    }

    // Sends the form and polls until the reply is in. If none arrives the check fails and an empty
    // response comes back, so callers look at networkError before they trust the recorded members.
    HttpResponse post(std::vector<FormField> form) {
        HttpRequest request;
        request.method = HttpRequest::Method::post;
        request.url = server.url("form");
        request.form = std::move(form);
        std::optional<HttpResponse> answer;
        client.send(std::move(request), [&answer](const HttpResponse& r) { answer = r; });
        EXPECT_TRUE(nettest::pollUntil(client, [&] { return answer.has_value(); }));
        return answer.value_or(HttpResponse{});
    }

    nettest::LoopbackServer server;
    HttpClient client;
    // Written by the server thread; read after the reply, which orders the two.
    std::string rawBody;
    std::string contentType;
    std::vector<FormField> decoded;
};

TEST_F(FormPostTest, ServerDecodesExactlyWhatWasSent) {
    // Values with separators, percent signs, outer spaces or no text at all are the ones a wrong
    // encoding would split, trim or lose.
    const std::vector<std::string> values = {"-5", "two words", " lead and trail ", "a&b", "x=y", "1+1", "100%",
                                             "Zoë Ünïcødé", "名前", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "", "==&&"};
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        const HttpResponse r = post({{"name", value}});
        ASSERT_FALSE(r.networkError) << r.error;
        EXPECT_EQ(r.body, "stored");
        EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
        // Stops the test unless there is exactly one field, since the lines below index it. A
        // value like "==&&" sent without encoding would arrive as something else.
        ASSERT_EQ(decoded.size(), 1u);
        EXPECT_EQ(decoded[0].name, "name");
        EXPECT_EQ(decoded[0].value, value);
    }
}

TEST_F(FormPostTest, FieldsTravelInTheGivenOrder) {
    const std::vector<FormField> form = {{"name", "Zoë"},      {"distance", "0"}, {"country", "Côte d'Ivoire"},
                                         {"jewel", "20"},      {"slow", "3"},     {"rhino", "-5"},
                                         {"score", "2147483647"}};
    const HttpResponse r = post(form);
    ASSERT_FALSE(r.networkError) << r.error;
    // Order is checked on the raw body because the server's params are grouped by name and do not
    // keep the order of sending.
    EXPECT_EQ(rawBody, encodeForm(form));
    EXPECT_EQ(rawBody.substr(0, rawBody.find('&')), "name=Zo%C3%AB");
    // The ampersands on both sides show that the field stands whole between its neighbours, with
    // the minus sign left as it is.
    EXPECT_NE(rawBody.find("&rhino=-5&"), std::string::npos);
    ASSERT_EQ(decoded.size(), form.size());
}

TEST_F(FormPostTest, PostWithoutFieldsSendsAnEmptyForm) {
    // The route accepts POST alone, so a 200 shows that a request without fields still goes out as
    // a POST.
    const HttpResponse r = post({});
    ASSERT_FALSE(r.networkError) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(rawBody, "");
    EXPECT_TRUE(decoded.empty());
}

}  // namespace
