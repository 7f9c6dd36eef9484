// Password hashes, session tokens and the bounded pool of hashing threads.

#include <gtest/gtest.h>
#include <sodium.h>

#include <atomic>
#include <future>
#include <set>
#include <thread>

#include "server/auth/password_hasher.h"
#include "server/auth/session_token.h"
#include "server/auth/work_pool.h"
#include "support/logged_errors.h"

namespace api_test {
namespace {

using server::auth::HashCost;
using server::auth::PasswordHasher;

// Follows one password through hash() and verify(). The hash text must name its algorithm, must
// not contain the password, and must match only on exactly the same input.
TEST(PasswordHasher, KeepsArgon2idHashesThatOnlyTheRightPasswordMatches) {
    PasswordHasher hasher(HashCost::minimum, 2);
    const std::string hash = hasher.hash("my secret");
    EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
    EXPECT_EQ(hash.find("my secret"), std::string::npos);
    // The salt makes two hashes of one password differ, so stored texts can't be compared with
    // each other; only verify() can tell whether a password fits.
    EXPECT_NE(hasher.hash("my secret"), hash) << "every hash has its own salt";
    EXPECT_TRUE(hasher.verify(hash, "my secret"));
    EXPECT_FALSE(hasher.verify(hash, "My secret"));
    // One letter missing at the end is as wrong as one in another case: the whole password counts,
    // not a prefix.
    EXPECT_FALSE(hasher.verify(hash, "my secre"));
    EXPECT_FALSE(hasher.verify("", "my secret"));
    // A stored text that is no hash gives a plain false, not an exception, so a caller needs no
    // second way to handle it.
    EXPECT_FALSE(hasher.verify("not a hash", "my secret"));
    EXPECT_FALSE(hasher.verifyAgainstDummy("my secret"));
}

TEST(PasswordHasher, TheServersCostIsLibsodiumsInteractiveLimit) {
    PasswordHasher hasher(HashCost::interactive, 1);
    const std::string hash = hasher.hash("secret12");
    // Argon2 counts m in KiB, so m=65536 is 64 MiB; t=2 is two passes and p=1 is one lane.
    EXPECT_NE(hash.find("$m=65536,t=2,p=1$"), std::string::npos) << hash;
    EXPECT_TRUE(hasher.verify(hash, "secret12"));
}

TEST(PasswordHasher, ReadsAndWritesLibsodiumsText) {
    PasswordHasher hasher(HashCost::minimum, 2);
    // Made by libsodium (every account stored so far), verified here.
    char made[crypto_pwhash_STRBYTES] = {};
    // The 8 is the length of "secret12" without its closing zero. libsodium returns 0 on success,
    // and without a made hash the checks below would mean nothing.
    ASSERT_EQ(crypto_pwhash_str(made, "secret12", 8, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
    EXPECT_TRUE(hasher.verify(made, "secret12"));
    EXPECT_FALSE(hasher.verify(made, "secret13"));
    // Made here, verified by libsodium: the two are one format.
    const std::string hash = hasher.hash("Secret12 ü");
    EXPECT_TRUE(hash.starts_with("$argon2id$v=19$m=8,t=1,p=1$")) << hash;
    // The length is in bytes: ü takes two in UTF-8, so the ten characters are 11 bytes, and
    // string_view counts them.
    EXPECT_EQ(crypto_pwhash_str_verify(hash.c_str(), "Secret12 ü", std::string_view("Secret12 ü").size()), 0);
    EXPECT_NE(crypto_pwhash_str_verify(hash.c_str(), "Secret12", 8), 0);
    EXPECT_NE(hasher.hash("Secret12 ü"), hash) << "a fresh salt for every hash";
}

TEST(PasswordHasher, RefusesStoredTextsItShouldNotCompute) {
    PasswordHasher hasher(HashCost::minimum, 1);
    const std::string good = hasher.hash("secret12");
    // The "$" before m= is at index 14 and the one before the salt at index 26. Searching from 20
    // lands inside "t=1" and so finds the salt's. A longer prefix, such as another cost, would
    // move these places.
    const std::string tail = good.substr(good.find("$", 20));  // "$salt$hash"
    // The cases that end in tail keep a real salt and hash and change only the header in front of
    // them: its memory, its passes or its variant.
    const std::string cases[] = {
        "",
        "not a hash",
        "$argon2id$v=19$m=8,t=1,p=1$",
        "$argon2id$v=19$m=8,t=1,p=1$!!!$???",
        "$argon2id$v=19$m=4194304,t=1,p=1" + tail,  // 4 GiB asked for
        "$argon2id$v=19$m=8,t=1000,p=1" + tail,
        "$argon2i$v=19$m=8,t=1,p=1" + tail,
        good.substr(0, good.size() - 4),
    };
    for (const std::string& stored : cases) EXPECT_FALSE(hasher.verify(stored, "secret12")) << stored;
    // The untouched text still matches, so the refusals above come from what was changed in each
    // case and not from the password.
    EXPECT_TRUE(hasher.verify(good, "secret12"));
}

TEST(SessionToken, IsRandomHexAndStoredOnlyAsItsHash) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string token = server::auth::newSessionToken();
        EXPECT_TRUE(server::auth::looksLikeToken(token)) << token;
        // insert() reports false in second when the token is already in the set, so a repeat among
        // the 100 fails here.
        EXPECT_TRUE(seen.insert(token).second);
        const std::string hash = server::auth::tokenHash(token);
        EXPECT_EQ(hash.size(), 64u);
        EXPECT_NE(hash, token);
        // Hashing a token again gives the same text, unlike a salted password hash, so a token can
        // be found by its hash.
        EXPECT_EQ(server::auth::tokenHash(token), hash);
    }
    EXPECT_FALSE(server::auth::looksLikeToken(""));
    EXPECT_FALSE(server::auth::looksLikeToken(std::string(64, 'G')));
    EXPECT_FALSE(server::auth::looksLikeToken(std::string(63, 'a')));
    // A is a hex digit too, but only lowercase counts; the lines before try a letter past F and a
    // text one character short.
    EXPECT_FALSE(server::auth::looksLikeToken(std::string(64, 'A')));
}

// A gate holds the jobs in place, so the test decides when threads are busy and when the queue is
// full instead of relying on timing.
TEST(WorkPool, RunsJobsOnItsThreadsAndRefusesPastItsQueue) {
    server::auth::WorkPool pool(2, 3);
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> running{0};
    std::atomic<int> finished{0};
    // running counts jobs that have begun, finished those let through the gate. Pool threads
    // change both, hence the atomics.
    auto job = [&] {
        ++running;
        gate.wait();
        ++finished;
    };
    EXPECT_TRUE(pool.submit(job));
    EXPECT_TRUE(pool.submit(job));
    // Both jobs must have left the queue before it is filled, or they would still take up some of
    // its three places. The deadline turns a pool that never starts them into a failure instead of
    // a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (running.load() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(running.load(), 2);
    // Both threads are busy: three more wait in the queue, the next is refused.
    EXPECT_TRUE(pool.submit(job));
    EXPECT_TRUE(pool.submit(job));
    EXPECT_TRUE(pool.submit(job));
    EXPECT_FALSE(pool.submit(job));
    EXPECT_EQ(running.load(), 2) << "no more jobs at once than threads";
    // The gate has to open before stop(): stop() waits for the queued jobs, and they wait for the
    // gate. Two running and three queued make the five finished.
    release.set_value();
    pool.stop();
    EXPECT_EQ(finished.load(), 5) << "stop finishes what was queued";
    EXPECT_FALSE(pool.submit(job));
}

TEST(WorkPool, AJobThatThrowsDoesNotStopThePool) {
    // Declared before the pool, so it is still in place when the pool is destroyed.
    const test_support::ExpectLoggedError expect("background job failed: broken job");
    server::auth::WorkPool pool(1, 8);
    std::promise<int> result;
    EXPECT_TRUE(pool.submit([] { throw std::runtime_error("broken job"); }));
    // The pool has one thread, so this job can run only if that thread outlived the exception;
    // get() below waits for its answer.
    EXPECT_TRUE(pool.submit([&] { result.set_value(7); }));
    EXPECT_EQ(result.get_future().get(), 7);
}

}  // namespace
}  // namespace api_test
