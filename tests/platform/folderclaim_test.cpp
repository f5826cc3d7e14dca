#include "platform/qt/folderclaim.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/base/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable (or unsets it) for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

enum class Runtime { Own, AnotherUsers };

// The runtime folder a claim sees: one of the user's own, or (XDG_RUNTIME_DIR unset) a fallback
// another user made, which Qt refuses.
class RuntimeFolder {
public:
    explicit RuntimeFolder(Runtime kind)
    {
        if (kind == Runtime::Own) {
            fs::create_directory(m_dir.path() / "run");
            fs::permissions(m_dir.path() / "run", fs::perms::owner_all);
            m_env.emplace_back("XDG_RUNTIME_DIR", (m_dir.path() / "run").string());
            return;
        }
        const fs::path fallback = m_dir.path() / (std::string("runtime-") + ::getpwuid(::getuid())->pw_name);
        fs::create_directory(fallback);
        fs::permissions(fallback, fs::perms::owner_all);
        m_usable = ::geteuid() == 0 && ::chown(fallback.c_str(), 65534, 65534) == 0;
        m_env.emplace_back("XDG_RUNTIME_DIR", std::nullopt);
        m_env.emplace_back("TMPDIR", m_dir.path().string());
    }
    bool Usable() const { return m_usable; }  // false where another owner cannot be given
    const fs::path& Path() const { return m_dir.path(); }

private:
    TempDir m_dir;
    std::vector<ScopedEnv> m_env;
    bool m_usable = true;
};

bool Claim(FolderClaim& claim, const fs::path& folder)
{
    return claim.Claim(QString::fromStdString(folder.string()), nullptr, 0, 0);
}

// One claim per folder, whether or not a runtime folder of the user's own is there, and across
// the two: a start with one and a start without one keep each other out too.
TEST(FolderClaimTest, OneHolderPerFolderWithOrWithoutARuntimeFolder)
{
    const struct {
        Runtime first, second;
    } cases[] = {
        {Runtime::Own, Runtime::Own},
        {Runtime::AnotherUsers, Runtime::AnotherUsers},
        {Runtime::Own, Runtime::AnotherUsers},
        {Runtime::AnotherUsers, Runtime::Own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << int(c.first) << ", second " << int(c.second));
        TempDir settings, other;
        FolderClaim first, second, elsewhere;
        {
            RuntimeFolder runtime(c.first);
            if (!runtime.Usable())
                GTEST_SKIP() << "another user's runtime folder needs root to make";
            ASSERT_TRUE(Claim(first, settings.path()));
        }
        RuntimeFolder runtime(c.second);
        EXPECT_FALSE(Claim(second, settings.path())) << "a second holder of one folder";
        EXPECT_TRUE(Claim(elsewhere, other.path())) << "another folder is free";
    }
}

// A peer that connects and sends too little, or nothing, is closed after a second; many at once
// are closed too, so none of them holds a descriptor for long.
TEST(FolderClaimTest, ConnectionsAreClosedAfterAMessageOrASecond)
{
    RuntimeFolder runtime(Runtime::Own);
    TempDir settings;
    FolderClaim claim;
    ASSERT_TRUE(Claim(claim, settings.path()));
    std::string socketPath;
    for (const auto& entry : fs::directory_iterator(runtime.Path() / "run"))
        if (entry.path().extension() == ".socket")
            socketPath = entry.path().string();
    ASSERT_FALSE(socketPath.empty());

    const char* sent[] = {"", "sh", "show\n", "not a message at all\n"};
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    for (int i = 0; i < 40; ++i) {
        auto peer = std::make_unique<QLocalSocket>();
        peer->connectToServer(QString::fromStdString(socketPath));
        ASSERT_TRUE(peer->waitForConnected(2000)) << i;
        peer->write(sent[i % std::size(sent)]);
        peer->flush();
        peers.push_back(std::move(peer));
        QCoreApplication::processEvents();
    }
    const auto open = [&peers] {
        int n = 0;
        for (const auto& peer : peers)
            n += peer->state() != QLocalSocket::UnconnectedState;
        return n;
    };
    // Well past the second a peer is given, on a busy machine.
    const QDeadlineTimer deadline(10000);
    while (open() > 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        for (const auto& peer : peers)
            if (peer->state() != QLocalSocket::UnconnectedState)
                peer->waitForDisconnected(0);
    }
    EXPECT_EQ(open(), 0) << "connections the claim kept open";
}

} // namespace
