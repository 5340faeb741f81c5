// The server program as a vendor runs it: making a key pair, and refusing
// to start without what it serves from.
#include <gtest/gtest.h>

#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "ChangeLog.h"
#include "DeltaEncoding.h"
#include "Signing.h"
#include "definitions/DefinitionCodec.h"
#include "common/Base64.h"

extern char** environ;

namespace defserver {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and error
};

Outcome Program(const std::string& arguments) {
    Outcome run;
    const std::string command = std::string(BASTION_DEFSERVER_PROGRAM) + " " + arguments + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 256> buffer;
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ServerProgramTest : public ::testing::Test {
protected:
    ServerProgramTest() {
        fs::remove_all(root);
        fs::create_directories(root / "changes");
    }
    ~ServerProgramTest() override { fs::remove_all(root); }
    std::string Path(const char* name) const { return (root / name).string(); }

    const fs::path root = fs::temp_directory_path() / ("defserver-program-" + std::to_string(::getpid()));
};

TEST_F(ServerProgramTest, KeygenPrintsThePublicKeyTheBuildTakesAndNeverOverwritesAKey) {
    const Outcome made = Program("keygen --out " + Path("key.pem"));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string printed = made.output.substr(0, made.output.find('\n'));
    EXPECT_EQ(printed.size(), 88u);
    std::ifstream kept(Path("key.pem.pub"));
    std::string keptKey;
    std::getline(kept, keptKey);
    EXPECT_EQ(keptKey, printed) << "the public key is kept beside the private one";
    struct stat status {};
    ASSERT_EQ(::stat(Path("key.pem").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "the private key is its owner's alone";
    std::string error;
    const std::unique_ptr<Signer> signer = Signer::Load(Path("key.pem"), error);
    ASSERT_TRUE(signer) << error;
    EXPECT_EQ(bastion::Base64Encode(signer->PublicKey()), printed);
    EXPECT_TRUE(VerifySignature(signer->PublicKey(), "bytes", signer->Sign("bytes")));

    const Outcome again = Program("keygen --out " + Path("key.pem"));
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.output.find("not overwritten"), std::string::npos) << again.output;
    EXPECT_EQ(Signer::Load(Path("key.pem"), error)->PublicKey(), signer->PublicKey());
}

TEST_F(ServerProgramTest, DoesNotStartWithoutItsChangesItsFeedbackStoreOrAUsableKey) {
    struct Case {
        std::string arguments;
        std::string says;
    };
    std::ofstream(Path("not-a-key.pem")) << "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n";
    const Case cases[] = {
        {"--changes " + Path("missing"), "cannot read the change sets"},
        {"--changes " + Path("changes") + " --feedback " + Path("missing/feedback.sqlite"),
         "cannot open the feedback database"},
        // Nothing listens on port 1; the password is not told to the log.
        {"--changes " + Path("changes") + " --feedback postgresql://vendor:secret@127.0.0.1:1/feedback",
         "cannot open the feedback database postgresql://vendor@127.0.0.1:1/feedback: "},
        {"--changes " + Path("changes") + " --key " + Path("missing.pem"), "cannot read the key"},
        {"--changes " + Path("changes") + " --key " + Path("not-a-key.pem"), "holds no P-256 private key"},
        // In the parameters too.
        {"--changes " + Path("changes") + " --feedback 'postgresql://vendor@127.0.0.1:1/feedback?password=secret'",
         "cannot open the feedback database postgresql://vendor@127.0.0.1:1/feedback: "},
        // Not the largest number there is.
        {"--changes " + Path("changes") + " --threads -1", "--threads takes a whole number from 2 to 10000, not -1"},
        {"--changes " + Path("changes") + " --feedback-at-once 40", "--feedback-at-once takes a whole number from 1 to 32"},
    };
    for (const Case& each : cases) {
        const Outcome run = Program("serve " + each.arguments + " --port 0 --lifetime 5");
        EXPECT_EQ(run.exitCode, 1) << each.arguments;
        EXPECT_NE(run.output.find(each.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("secret"), std::string::npos) << run.output;
    }
}

TEST_F(ServerProgramTest, EndsCleanlyWhenTheServiceManagerStopsIt) {
    // Started in the background, told to stop as systemd does the moment
    // the port file is there, and waited for: exit code 0, ended by the
    // signal (its lifetime would end it too, later, were the signal lost).
    const Outcome run = Program(
        "serve --changes " + Path("changes") + " --port 0 --port-file " + Path("port") + " --lifetime 30 2>&1 & server=$!; " +
        "for i in $(seq 3000); do [ -s " + Path("port") + " ] && break; sleep 0.01; done; " +
        "kill -TERM $server; wait $server; echo \"ended $?\"");
    EXPECT_NE(run.output.find("defserver: stopping on SIGTERM"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("end of its lifetime"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ended 0"), std::string::npos) << run.output;
}

// The server makes a large delta once and sends it from one copy to every
// program asking at once (its peak memory is measured by
// bench_SharedDeltaMemory): each still gets all of it.
TEST_F(ServerProgramTest, SixtyFourClientsAskingAtOnceForOneLargeDeltaEachGetAllOfIt) {
    {
        std::ofstream set(root / "changes" / "1.changes", std::ios::binary);
        set << "DATE 3/17/2006\n";
        for (int i = 0; i < 20000; ++i) {
            set << "ADD FILE large-delta-" << i << ".exe=Large.Delta.Threat." << i << "|[windir]System32|Adware\n";
        }
    }
    fs::last_write_time(root / "changes" / "1.changes", fs::file_time_type::clock::now() - std::chrono::minutes(1));
    ASSERT_EQ(Program("keygen --out " + Path("key.pem")).exitCode, 0);
    std::vector<std::string> arguments = {BASTION_DEFSERVER_PROGRAM, "serve", "--changes", Path("changes"),
                                          "--key", Path("key.pem"), "--port", "0", "--port-file", Path("port"),
                                          "--lifetime", "300"};
    std::vector<char*> argv;
    for (std::string& each : arguments) argv.push_back(each.data());
    argv.push_back(nullptr);
    pid_t server = -1;
    ASSERT_EQ(::posix_spawn(&server, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int port = 0;
    for (int i = 0; i < 600 && port == 0; ++i) {
        std::ifstream(Path("port")) >> port;
        if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(port, 0);

    std::vector<std::size_t> sizes(64, 0);
    std::vector<std::thread> clients;
    for (int i = 0; i < 64; ++i) {
        clients.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(std::chrono::seconds(60));
            // Each with its own date text, all after the same set.
            const std::string target = "/asp/getDefsNEW.asp?prog=a&comp=b&date=3%2F16%2F2006%20" +
                                       std::to_string(1 + i / 50) + "%3A" + std::to_string(10 + i % 50);
            client.Get(target.c_str(), [&sizes, i](const char*, std::size_t length) {
                sizes[i] += length;
                return true;
            });
        });
    }
    for (std::thread& client : clients) client.join();
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);

    const std::size_t body = sizes[0];
    EXPECT_GT(body, 1000u * 1000);
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), body), 64) << "every client had the whole delta: " << [&] {
        std::string all;
        for (std::size_t size : sizes) all += std::to_string(size) + " ";
        return all;
    }();
}

TEST_F(ServerProgramTest, ImportContentTurnsAHashListIntoAChangeSetTheClientStores) {
    const std::string eicar = "275a021bbfb6489e54d471899f7db9d1663fc695ec2fe2a2c4538aabf651fd0f";
    const std::string upper = "AB" + std::string(62, 'C');
    std::ofstream(root / "list.txt", std::ios::binary)
        << "# sha256:size:name\n"
        << eicar << ":68:EICAR-Test-File\r\n"
        << "\n"
        << upper << ":0042:Family:Variant.1\n"
        // The same key again, a short hash, a size that is no number, a
        // name that would break the record, and the empty file twice.
        << eicar << ":68:Again\n"
        << "abc:68:Short\n"
        << eicar << ":sixty:Words\n"
        << eicar << ":69:Bad|Name\n"
        << "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855:0:Empty\n"
        << eicar << ":00:Nothing\n";

    const Outcome made = Program("import-content " + Path("list.txt") + " --type Testfile --date 5/1/2024 --set " +
                                 (root / "changes" / "0005-content.changes").string());
    EXPECT_EQ(made.exitCode, 0) << made.output;
    for (const char* line : {"line 6: the SHA-256", "line 7: the size", "line 8: a name cannot hold",
                             "line 9: the empty file", "line 10: the empty file"}) {
        EXPECT_NE(made.output.find(line), std::string::npos) << line << "\n" << made.output;
    }
    const ChangeLog log = ReadChangeLog(root / "changes");
    EXPECT_TRUE(log.problems.empty()) << log.problems.front();
    ASSERT_EQ(log.sets.size(), 1u);
    EXPECT_EQ(bastion::FormatGeneralDate(log.sets[0].date), "5/1/2024");
    EXPECT_EQ(log.sets[0].changes,
              (std::vector<Change>{{true, "CONTENT", "68:" + eicar + "=EICAR-Test-File|Testfile"},
                                   {true, "CONTENT", "42:ab" + std::string(62, 'c') + "=Family:Variant.1|Testfile"}}));
    // What a client makes of it: its content definition file.
    for (const auto& [name, content] : StarterFiles(log)) {
        if (name != "ContentDefinition.dat") continue;
        EXPECT_EQ(content, bastion::EncodeDefinitionText("68:" + eicar + "=EICAR-Test-File|Testfile") + "\r\n" +
                               bastion::EncodeDefinitionText("42:ab" + std::string(62, 'c') +
                                                             "=Family:Variant.1|Testfile") + "\r\n");
    }

    EXPECT_EQ(Program("import-content " + Path("list.txt")).exitCode, 2) << "the type is needed";
    EXPECT_EQ(Program("import-content " + Path("absent.txt") + " --type T").exitCode, 1);
}

}  // namespace
}  // namespace defserver
