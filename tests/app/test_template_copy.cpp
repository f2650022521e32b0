// The shipped templates, copied beside the database at the first start as every file of the
// program is saved: with the permissions the umask gives, and no torn template left by a copy
// killed half-way (a template there is never replaced, so a torn one would stay for good).

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/Templates.h"
#include "platform/rtl/SaveTemp.h"
#include "platform/rtl/ScopeGuard.h"
#include "tests/app/AppFixture.h"
#include "tests/common/FileTree.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

using testfs::ReadText;

// Written an hour ago: before this program started, as by an earlier run.
void MakeOld(const fs::path& file) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

const char* const kShipped[] = {"vysvedceni-predni.fr3", "vysvedceni-zadni.fr3", "opis-predni.fr3", "opis-zadni.fr3"};

// The shipped templates in a folder of their own, as beside the program.
class ShippedTemplatesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Shipped = Folder + "/program/";
        fs::create_directories(Shipped);
        for (const char* t : kShipped) fs::copy_file(std::string(KAROMIL_TEMPLATE_DIR) + "/" + t, Shipped + t);
        SetShippedTemplateFolder(Shipped);
    }
    void TearDown() override {
        SetShippedTemplateFolder("");
        AppTest::TearDown();
    }
    std::string Shipped;
};

TEST_F(ShippedTemplatesTest, CopiedTemplatesFollowTheUmask) {
    const mode_t before = ::umask(022);
    auto restore = OnScopeExit([before] { ::umask(before); });
    for (const auto& [mask, mode] : {std::pair{mode_t(022), 0644u}, std::pair{mode_t(077), 0600u}}) {
        SCOPED_TRACE(mask);
        const fs::path data = fs::path(Folder) / ("data-" + std::to_string(mask));
        fs::create_directory(data);
        ::umask(mask);
        EXPECT_EQ(InstallTemplates(Shipped, data.string() + "/").size(), std::size(kShipped));
        for (const char* t : kShipped) {
            struct stat st {};
            ASSERT_EQ(::stat((data / t).c_str(), &st), 0) << t;
            EXPECT_EQ(st.st_mode & 07777, mode) << t;
            EXPECT_TRUE(ReadText(data / t) == ReadText(Shipped + t)) << t;
        }
        // Nothing beside them.
        EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), long(std::size(kShipped)));
    }
}

// The first start's copy killed half-way (here by the file size limit, so it dies in the
// middle of a template's bytes): no template stands torn; the next start copies them whole and
// removes the killed copy's leftover.
TEST_F(ShippedTemplatesTest, ACopyKilledHalfWayLeavesNoTornTemplate) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_DFL);  // the limit kills, as a kill -9 would, mid-write
        const rlimit noCore{0, 0}, small{8192, 8192};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        InstallTemplates(Shipped, Folder + "/");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the copy was not killed: " << status;
    std::vector<fs::path> leftovers;
    for (const auto& e : fs::directory_iterator(Folder)) {
        const std::string name = e.path().filename().string();
        if (name.find(kSaveTempMarker) != std::string::npos) leftovers.push_back(e.path());
        if (e.path().extension() == ".fr3")
            EXPECT_TRUE(ReadText(e.path()) == ReadText(Shipped + name))
                << name << " stands torn: " << fs::file_size(e.path()) << " of " << fs::file_size(Shipped + name)
                << " bytes";
    }
    ASSERT_EQ(leftovers.size(), 1u) << "the killed copy wrote elsewhere than beside under a marked name";
    EXPECT_EQ(leftovers[0].extension().string().rfind(kSaveTempMarker, 0), 0u) << leftovers[0];
    // The next start, in a later run of the program.
    MakeOld(leftovers[0]);
    Start();
    for (const char* t : kShipped) EXPECT_TRUE(ReadText(fs::path(Folder) / t) == ReadText(Shipped + t)) << t;
    EXPECT_FALSE(fs::exists(leftovers[0]));
}

}  // namespace
}  // namespace apptest
