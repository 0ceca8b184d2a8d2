// The game's time client over verified HTTPS against the real companion server, on certificates of a local
// authority made by tools/local-tls: a trusted authority gives the secure time at the first attempt; without
// it, with another authority or under another host name the secure attempt fails and the plain one answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

constexpr const char* kLoadingLine = "Canvas/LoadingScreen_2/TextLoading";
constexpr const char* kNotice = "Please check your internet connection.";

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes (or reuses) a certificate authority and a server certificate in `dir` as tools/play does.
bool MakeCertificates(const std::filesystem::path& dir) {
    const std::string command =
        std::string("'") + STARHOLD_LOCAL_TLS_TOOL + "' '" + dir.string() + "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

class SecureTime : public testing::Test {
  protected:
    void SetUp() override {
        if (std::system("openssl version >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "openssl is not installed";
        }
        root_ = std::filesystem::temp_directory_path() /
                ("starhold-tls-it-" + std::to_string(getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(root_);
    }

    // Starts the server on `host` with HTTP and HTTPS on the certificate in `tls_dir`; false when it did not
    // report both ports.
    bool StartServer(const std::string& host, const std::filesystem::path& tls_dir) {
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{STARHOLD_SERVER_BIN, "--host", host, "--port", "0", "--tls-cert",
                                     (tls_dir / "server.pem").string(), "--tls-key",
                                     (tls_dir / "server.key").string(), "--tls-port", "0"});
        const std::regex listening("listening on (https://)?" +
                                   std::regex_replace(host, std::regex("\\."), "\\.") + ":(\\d+)");
        for (int line = 0; line < 2; ++line) {
            std::smatch match;
            const std::string text = server_->WaitForLine(
                [&](const std::string& l) { return std::regex_match(l, listening); }, 10s);
            if (!std::regex_match(text, match, listening)) {
                return false;
            }
            (match[1].matched ? tls_port_ : port_) = std::stoi(match[2].str());
        }
        plain_url_ = "http://" + host + ":" + std::to_string(port_) + "/";
        secure_url_ = "https://" + host + ":" + std::to_string(tls_port_) + "/";
        return port_ > 0 && tls_port_ > 0;
    }

    // A first launch on a fresh data folder: the loading line and the stored scheme after half a second of
    // game time (a refused secure attempt is then still in its 3 s pause), then the log and the scheme at 10
    // s.
    std::vector<std::string> FirstLaunch(const std::vector<std::string>& extra_args,
                                         int* exit_status = nullptr) {
        const std::filesystem::path script = root_ / "scenario.txt";
        std::ofstream(script) << "frames 30\ntext " << kLoadingLine
                              << "\npref last_succ_srv\nseconds 10\nlog\npref last_succ_srv\n";
        std::vector<std::string> args = {
            STARHOLD_GAME_BIN, "--headless",    "--data-dir",     (root_ / "data").string(),
            "--script",        script.string(), "--services-url", plain_url_,
            "--secure-url",    secure_url_};
        args.insert(args.end(), extra_args.begin(), extra_args.end());
        ChildProcess game(args);
        const int status = game.WaitForExit(60s);
        if (exit_status != nullptr) {
            *exit_status = status;
        } else {
            EXPECT_EQ(status, 0);
        }
        return game.Lines();
    }

    std::filesystem::path root_;
    std::unique_ptr<ChildProcess> server_;
    int port_ = 0;
    int tls_port_ = 0;
    std::string plain_url_;
    std::string secure_url_;
};

TEST_F(SecureTime, TheTrustedLocalAuthorityGivesTheSecureTimeAtTheFirstAttempt) {
    ASSERT_TRUE(MakeCertificates(root_ / "tls"));
    ASSERT_TRUE(StartServer("127.0.0.1", root_ / "tls"));
    const std::vector<std::string> lines = FirstLaunch({"--ca-file", (root_ / "tls" / "ca.pem").string()});

    // Within 30 frames the secure address answered, and no notice was shown.
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(Count(lines, "last_succ_srv=2"), 2);
    EXPECT_EQ(Count(lines, kNotice), 0);
    EXPECT_EQ(Count(lines, "[error] TimeClient: error"), 0);
    // Both runs of the first launch (it restarts once) connect with their first attempt.
    EXPECT_EQ(Count(lines, "[info] RESTARTING!"), 1);
    EXPECT_EQ(Count(lines, "[info] TimeClient: Connecting..."), 2);
    EXPECT_EQ(Count(lines, "[info] LoadMainPlanets end."), 1);
}

TEST_F(SecureTime, AnUnverifiedCertificateFailsTheSecureAttemptAndThePlainOneAnswers) {
    ASSERT_TRUE(MakeCertificates(root_ / "tls"));
    ASSERT_TRUE(MakeCertificates(root_ / "other-tls"));
    struct Case {
        const char* name;
        const char* host;  // the certificate names 127.0.0.1 and localhost
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"the system's trust only", "127.0.0.1", {}},
        {"another authority", "127.0.0.1", {"--ca-file", (root_ / "other-tls" / "ca.pem").string()}},
        {"another host name", "127.0.0.2", {"--ca-file", (root_ / "tls" / "ca.pem").string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root_ / "data");
        ASSERT_TRUE(StartServer(c.host, root_ / "tls"));
        const std::vector<std::string> lines = FirstLaunch(c.args);

        // At half a second the secure attempt has failed and the notice is up; no address has answered.
        EXPECT_EQ(Count(lines, kNotice), 1);
        EXPECT_EQ(Count(lines, "last_succ_srv="), 1);
        // The plain address answered after the pause, was remembered, and the restarted run began with it.
        EXPECT_EQ(Count(lines, "[error] TimeClient: error"), 1);
        EXPECT_EQ(Count(lines, "[info] TimeClient: Connecting..."), 3);
        EXPECT_EQ(Count(lines, "last_succ_srv=1"), 1);
        EXPECT_EQ(Count(lines, "[info] LoadMainPlanets end."), 1);
    }
}

TEST_F(SecureTime, AnUnreadableTrustFileStopsTheGameWithAClearMessage) {
    plain_url_ = "http://127.0.0.1:9/";
    secure_url_ = "https://127.0.0.1:9/";
    int status = 0;
    const std::string missing = (root_ / "missing-ca.pem").string();
    const std::vector<std::string> lines = FirstLaunch({"--ca-file", missing}, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Count(lines, "starhold: cannot read the --ca-file " + missing), 1);
}

// tools/play runs the tool at every start: the authority is made once and kept, its key readable by its owner
// only; a server certificate that went missing is made again by the same authority.
TEST_F(SecureTime, TheLocalAuthorityIsMadeOnceAndKept) {
    const std::filesystem::path dir = root_ / "tls";
    ASSERT_TRUE(MakeCertificates(dir));
    const std::string authority = ReadFile(dir / "ca.pem");
    const std::string authority_key = ReadFile(dir / "ca.key");
    const std::string server_cert = ReadFile(dir / "server.pem");
    ASSERT_FALSE(authority.empty());
    struct stat key_status {};
    ASSERT_EQ(stat((dir / "ca.key").c_str(), &key_status), 0);
    EXPECT_EQ(key_status.st_mode & 0777, 0600U);

    ASSERT_TRUE(MakeCertificates(dir));
    EXPECT_EQ(ReadFile(dir / "ca.pem"), authority);
    EXPECT_EQ(ReadFile(dir / "ca.key"), authority_key);
    EXPECT_EQ(ReadFile(dir / "server.pem"), server_cert);

    std::filesystem::remove(dir / "server.pem");
    ASSERT_TRUE(MakeCertificates(dir));
    EXPECT_EQ(ReadFile(dir / "ca.pem"), authority);
    const std::string verify = "openssl verify -CAfile '" + (dir / "ca.pem").string() + "' '" +
                               (dir / "server.pem").string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(verify.c_str()), 0);
    // Nothing else is left in the folder (no half-made files).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              4);
}

}  // namespace
