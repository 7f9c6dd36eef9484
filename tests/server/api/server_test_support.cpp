/*
 * Runs the HTTP server inside the test process, on a database picked by the test's parameter, and
 * talks to it through libcurl. SetUp builds the database, the server and the client in that order,
 * since each needs the address of the one before, and TearDown takes them down in reverse. The
 * helpers post forms and turn the replies into a token or a record, reporting a bad reply as a
 * test failure. The server takes its time from now, which a test can move forward.
 */
#include "server_test_support.h"

#include <curl/curl.h>

#include <stdexcept>

#include "protocol/endpoints.h"
#include "protocol/requests.h"
#include "server/core/log.h"

namespace api_test {
namespace {

// libcurl may deliver one body in several pieces, hence the append. Returning anything but the
// full size would make it abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

Client::Client(std::string baseAddress) : base_(std::move(baseAddress)) {
    // A static local is initialised once even when several threads build their clients together,
    // and here that happens before the first handle is made.
    static const CurlGlobal global;
    curl_ = curl_easy_init();
}

Client::~Client() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

Reply Client::post(std::string_view path, const std::vector<protocol::FormField>& fields,
                   const std::vector<std::string>& headers) {
    const std::string body = protocol::encodeForm(fields);
    return perform(path, &body, headers);
}

Reply Client::postBody(std::string_view path, const std::string& body, const std::vector<std::string>& headers) {
    return perform(path, &body, headers);
}

Reply Client::get(std::string_view path) { return perform(path, nullptr, {}); }

Reply Client::perform(std::string_view path, const std::string* body, const std::vector<std::string>& headers) {
    auto* curl = static_cast<CURL*>(curl_);
    // Clears the options of the previous request but keeps its open connection, so requests from
    // one Client can share a connection.
    curl_easy_reset(curl);
    Reply reply;
    const std::string url = base_ + "/" + std::string(path);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 30000L);
    // Keeps libcurl from using signals for its timeouts, as tests run clients on several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_slist* list = nullptr;
    for (const std::string& header : headers) list = curl_slist_append(list, header.c_str());
    // A name with nothing after the colon removes the header. Otherwise libcurl could announce a
    // larger body with Expect: 100-continue and wait before sending it.
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    // The pointer decides the method, so an empty body is still a POST and only null makes a GET.
    if (body != nullptr) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the string has to live until the transfer
        // is over. The size is set explicitly, which lets a body hold zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(list);
    if (code != CURLE_OK) {
        reply.error = curl_easy_strerror(code);
    }
    // Stays 0 when no response arrived; reply.error then tells why.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    // Counts the connections newly opened for this request: 0 means that an earlier one was
    // reused.
    curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &lastConnects_);
    return reply;
}

RunningServer::RunningServer(const std::string& address, const ServerOptions& options) {
    server::storage::Options storageOptions;
    storageOptions.rankLag = options.rankLag;
    // Built from the bottom up, because the service works on the storage and the HTTP server on
    // the service.
    storage = server::storage::Storage::open(address, storageOptions);
    server::api::ServiceConfig config;
    config.readThreads = options.readThreads;
    // The cheapest password hash keeps tests that create many accounts fast.
    config.hashCost = server::auth::HashCost::minimum;
    config.hashThreads = 2;
    config.signInLimits = options.limits;
    config.creationsPerAddress = options.creationsPerAddress;
    config.suggestionsPerAddress = options.suggestionsPerAddress;
    config.suggestionTotalBytes = options.suggestionTotalBytes;
    config.leaderboardCache = options.leaderboardCache;
    // Captures this, so the object must stay where it is while the service runs.
    config.clock = [this] { return now.load(); };
    service = std::make_unique<server::api::GameService>(*storage, config);
    server::http::Settings settings;
    settings.threads = 2;
    settings.trustProxyHeader = options.trustProxy;
    http = std::make_unique<server::http::HttpServer>(settings, *service);
    if (!http->start()) throw std::runtime_error("the test server did not start");
}

RunningServer::~RunningServer() {
    // The HTTP side stops first, so that requests are no longer coming in when the service beneath
    // it stops.
    http->stop(std::chrono::seconds(5));
    service->stop();
}

void ServerTest::SetUp() {
    server::log::setStderrEnabled(false);
    database = std::make_unique<TestDatabase>(GetParam());
    // Returns from here with server and client still null. A derived SetUp has to check
    // IsSkipped() before using them.
    if (database->skipped()) GTEST_SKIP() << "RUNNER_TEST_PG_URL is not set (scripts/test-postgres start)";
    server = std::make_unique<RunningServer>(database->address(), options());
    client = std::make_unique<Client>(server->baseAddress());
}

void ServerTest::TearDown() {
    client.reset();
    server.reset();
    database.reset();
}

std::string ServerTest::createAccount(const std::string& name, const std::string& password,
                                      const std::string& country) {
    const Reply reply =
        client->post(protocol::endpoint::create.path, protocol::creationForm(name, country, password));
    EXPECT_EQ(reply.status, 200) << reply.body << reply.error;
    const std::optional<std::string> token = protocol::readCreationReply(reply.body);
    EXPECT_TRUE(token) << reply.body;
    // The checks above do not end the test, since fatal assertions need a function returning void.
    // A failed creation therefore yields an empty token.
    return token.value_or("");
}

Reply ServerTest::signIn(const std::string& name, const std::string& password) {
    return client->post(protocol::endpoint::record.path, protocol::signInForm(name, password));
}

protocol::ReceivedRecord ServerTest::download(const std::string& name, const std::string& token) {
    const Reply reply = client->post(protocol::endpoint::record.path, protocol::recordDownloadForm(name, token));
    EXPECT_EQ(reply.status, 200) << reply.body;
    std::optional<protocol::ReceivedRecord> record = protocol::readRecord(reply.body);
    // An empty record is returned after the failure is noted, so the caller can go on without
    // dereferencing nothing.
    if (!record) {
        ADD_FAILURE() << "no record for " << name << ": \"" << reply.body << "\"";
        return protocol::ReceivedRecord();
    }
    return *record;
}

std::vector<protocol::FormField> writeBackFields(protocol::WriteBackOrder order, const std::string& name,
                                                 const Values& values, const std::string& token) {
    // Through the game's own form builder, reading "account keys" that hold the
    // wanted record values.
    std::map<std::string, std::int32_t, std::less<>> byAccountKey;
    // Values are named by record key while the form builder asks by account key, so the names are
    // translated first. A key without an account key is left out.
    for (const auto& [key, value] : values) {
        if (const auto accountKey = protocol::accountKeyOf(key)) byAccountKey[std::string(*accountKey)] = value;
    }
    return protocol::writeBackForm(order, name, [&](std::string_view key) {
        const auto it = byAccountKey.find(key);
        // A key that the caller gave no value for is sent as 0, so the form still has all its
        // fields.
        return it == byAccountKey.end() ? 0 : it->second;
    }, token);
}

}  // namespace api_test
