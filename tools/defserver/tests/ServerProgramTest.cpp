// The server program as a vendor runs it: making a key pair, and refusing
// to start without what it serves from.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ChangeLog.h"
#include "DeltaEncoding.h"
#include "Signing.h"
#include "definitions/DefinitionCodec.h"
#include "common/Base64.h"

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
    };
    for (const Case& each : cases) {
        const Outcome run = Program("serve " + each.arguments + " --port 0 --lifetime 5");
        EXPECT_EQ(run.exitCode, 1) << each.arguments;
        EXPECT_NE(run.output.find(each.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("secret"), std::string::npos) << run.output;
    }
}

TEST_F(ServerProgramTest, EndsCleanlyWhenTheServiceManagerStopsIt) {
    // Started in the background, told to stop as systemd does once it
    // listens, and waited for: exit code 0 and its message.
    const Outcome run = Program(
        "serve --changes " + Path("changes") + " --port 0 --port-file " + Path("port") + " --lifetime 30 & server=$!; " +
        "for i in $(seq 100); do [ -s " + Path("port") + " ] && break; sleep 0.1; done; " +
        "kill -TERM $server; wait $server; echo \"ended $?\"");
    EXPECT_NE(run.output.find("ended 0"), std::string::npos) << run.output;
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
