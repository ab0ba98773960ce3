// Whole-file replacement: the new file reaches the disk before it takes the target's
// name and the folder after, a write given up leaves the target as it was, and the
// target keeps its permissions and its symbolic link.
#include "framework/core/CReplacingFile.h"

#include "SyncWatch.h"
#include "support/SmallDisk.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CReplacingFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "replacingfile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(CFile& file, const std::string& text) { file.Write(text.data(), UINT(text.size())); }
    // A file "Taliso.INI" that anyone may write, of some 6000 bytes, in a folder 'shared'
    // that nobody may add a file to; its content.
    static std::string MakeSharedFile(const fs::path& shared)
    {
        fs::create_directory(shared);
        std::string old;
        for (int line = 0; old.size() < 6000; ++line)
            old += "Key" + std::to_string(line) + "=old\n";
        std::ofstream(shared / "Taliso.INI", std::ios::binary) << old;
        fs::permissions(shared / "Taliso.INI", fs::perms(0666));
        fs::permissions(shared, fs::perms(0555));
        return old;
    }
    // One whole write of the target; false when it could not be made.
    static bool Save(const fs::path& target, const std::string& text)
    {
        try {
            CReplacingFile file;
            if (!file.OpenReplacing(target.c_str()))
                return false;
            Write(file, text);
            file.Commit();
            file.Close();
        } catch (const CFileException&) {
            return false;
        }
        return true;
    }
    static struct stat StatusOf(const fs::path& path)
    {
        struct stat status {};
        ::stat(path.c_str(), &status);
        return status;
    }
    std::vector<fs::path> Entries() const
    {
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(m_dir))
            entries.push_back(entry.path().filename());
        return entries;
    }

    fs::path m_dir;
};

TEST_F(CReplacingFileTest, TheNewFileIsSyncedBeforeItsRenameAndTheFolderAfter)
{
    const fs::path target = m_dir / "config.kvr";
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path link = m_dir / "link.kvr";
    fs::create_symlink(target, link);

    // What the target and the temporary file held at each sync.
    const std::string temporary = CReplacingFile::TemporaryPathFor(link.c_str());
    std::vector<std::string> seen;
    const auto previous = CReplacingFile::SetSyncObserver([&](const std::string& path) {
        seen.push_back(path + ": target " + Read(target) + ", temporary " +
                       (fs::exists(temporary) ? Read(temporary) : "gone"));
    });
    {
        CReplacingFile file;
        ASSERT_TRUE(file.OpenReplacing(link.c_str()));
        Write(file, "new");
        EXPECT_EQ(Read(target), "old") << "nothing changes before the commit";
        file.Commit();
        file.Close();
    }
    CReplacingFile::SetSyncObserver(previous);
    EXPECT_EQ(seen, (std::vector<std::string>{temporary + ": target old, temporary new",
                                              m_dir.string() + ": target new, temporary gone"}));
    EXPECT_EQ(fs::path(temporary).parent_path(), m_dir);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Entries().size(), 2u) << "no temporary file stays";
}

TEST_F(CReplacingFileTest, AWriteGivenUpLeavesTheTargetAndNoTemporaryFile)
{
    const fs::path target = m_dir / "area.mon";
    std::ofstream(target) << "old";
    for (const char* how : {"abort", "close", "destroy", "exception"}) {
        SCOPED_TRACE(how);
        SyncWatch watch;
        try {
            CReplacingFile file;
            ASSERT_TRUE(file.OpenReplacing(target.c_str()));
            Write(file, "half");
            if (std::string(how) == "abort")
                file.Abort();
            else if (std::string(how) == "close")
                file.Close();
            else if (std::string(how) == "exception")
                throw CFileException(CFileException::diskFull, ENOSPC, target.c_str());
        } catch (const CFileException&) {
        }
        EXPECT_EQ(Read(target), "old");
        EXPECT_EQ(Entries(), std::vector<fs::path>{"area.mon"});
        EXPECT_TRUE(watch.Take().empty());
    }

    // A folder that is not there is a bad path, named after the target.
    CReplacingFile file;
    CFileException error;
    const fs::path nowhere = m_dir / "missing" / "area.mon";
    EXPECT_FALSE(file.OpenReplacing(nowhere.c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
    EXPECT_EQ(error.m_strFileName, CString(nowhere.c_str()));
    EXPECT_FALSE(file.OpenReplacing(m_dir.c_str(), &error)) << "a folder is no file to replace";
}

// Root may write every file: the write runs as an ordinary user.
TEST_F(CReplacingFileTest, AFileTheUserMayNotWriteStays)
{
    const fs::path target = m_dir / "kept.kvr";
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms(0444));
    fs::permissions(m_dir, fs::perms(0777)); // a rename in the folder could replace it
    const int result = unprivileged::Run([&] {
        if (::access(target.c_str(), W_OK) == 0)
            return 10;
        CReplacingFile file;
        CFileException error;
        if (file.OpenReplacing(target.c_str(), &error))
            return 1;
        return error.m_cause == CFileException::accessDenied && error.m_lOsError == EACCES ? 0 : 2;
    });
    ASSERT_NE(result, 10) << "the user may write the file";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(), std::vector<fs::path>{"kept.kvr"});
}

// What a save may ask about before it writes: a file not there yet or one the user may
// write passes; a folder and a file the user may not write are refused with the cause
// OpenReplacing gives.
TEST_F(CReplacingFileTest, MayReplaceRefusesWhatOpenReplacingWould)
{
    const fs::path writable = m_dir / "open.kvr";
    const fs::path locked = m_dir / "locked.kvr";
    std::ofstream(writable) << "old";
    std::ofstream(locked) << "old";
    fs::permissions(locked, fs::perms(0444));
    fs::permissions(m_dir, fs::perms(0777));
    EXPECT_TRUE(CReplacingFile::MayReplace((m_dir / "new.kvr").c_str()));
    EXPECT_TRUE(CReplacingFile::MayReplace(writable.c_str()));
    CFileException error;
    EXPECT_FALSE(CReplacingFile::MayReplace(m_dir.c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_EQ(error.m_lOsError, EISDIR);
    EXPECT_EQ(error.m_strFileName, CString(m_dir.c_str()));
    // Root may write every file: the check runs as an ordinary user.
    const int result = unprivileged::Run([&] {
        CFileException refusal;
        if (CReplacingFile::MayReplace(locked.c_str(), &refusal)) return 1;
        return refusal.m_cause == CFileException::accessDenied && refusal.m_lOsError == EACCES ? 0 : 2;
    });
    EXPECT_EQ(result, 0);
}

TEST_F(CReplacingFileTest, AnOpenFileKnowsWhetherItsPathStillNamesIt)
{
    const fs::path target = m_dir / "run.prt";
    CReplacingFile file;
    ASSERT_TRUE(file.OpenReplacing(target.c_str()));
    EXPECT_FALSE(file.IsNamedBy(target.c_str())) << "not before the commit";
    file.Commit();
    EXPECT_TRUE(file.IsNamedBy(target.c_str()));
    fs::rename(target, m_dir / "moved.prt");
    EXPECT_FALSE(file.IsNamedBy(target.c_str()));
    EXPECT_TRUE(file.IsNamedBy((m_dir / "moved.prt").c_str()));
    std::ofstream(target) << "another";
    EXPECT_FALSE(file.IsNamedBy(target.c_str()));
    fs::remove(m_dir / "moved.prt");
    EXPECT_FALSE(file.IsNamedBy((m_dir / "moved.prt").c_str()));
}

// A shared folder: the user may write the file but not the folder, so no temporary file
// can go beside it. The file is written in place and synced; a new file there is refused
// with the folder's reason, named after the file.
TEST_F(CReplacingFileTest, AWritableFileInAFolderTheUserMayNotWriteIsWrittenInPlace)
{
    const fs::path shared = m_dir / "shared";
    const fs::path target = shared / "config.kvr";
    fs::create_directory(shared);
    std::ofstream(target) << "old content, longer than the new";
    fs::permissions(target, fs::perms(0666));
    fs::permissions(shared, fs::perms(0555));
    fs::permissions(m_dir, fs::perms(0755));

    const int result = unprivileged::Run([&] {
        if (::access(shared.c_str(), W_OK) == 0)
            return 10; // the folder would take a temporary file
        SyncWatch watch;
        {
            // Given up before the commit: the file is as it was.
            CReplacingFile file;
            if (!file.OpenReplacing(target.c_str()))
                return 1;
            Write(file, "half");
            file.Abort();
            if (Read(target) != "old content, longer than the new" || !watch.Take().empty())
                return 6;
        }
        CReplacingFile file;
        if (!file.OpenReplacing(target.c_str()))
            return 2;
        if (!file.IsWritingInPlace())
            return 3;
        Write(file, "ne");
        Write(file, "w");
        file.Commit();
        if (watch.Take() != std::vector<std::string>{target.string()})
            return 4; // the file itself synced, no folder changed
        Write(file, " and more"); // after the commit, on from where the writes ended
        file.Close();

        CFileException error;
        const fs::path created = shared / "new.kvr";
        if (file.OpenReplacing(created.c_str(), &error) || error.m_cause != CFileException::accessDenied ||
            error.m_lOsError != EACCES || error.m_strFileName != CString(created.c_str()))
            return 5;
        return 0;
    });
    fs::permissions(shared, fs::perms(0755));
    ASSERT_NE(result, 10) << "the folder stays writable for this user";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Read(target), "new and more");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0666));
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(shared))
        entries.push_back(entry.path().filename());
    EXPECT_EQ(entries, std::vector<fs::path>{"config.kvr"});
}

// On a full disk in a shared folder, a new content longer than the old finds no room:
// the write is refused before a byte of the old file changes, naming the file and the
// reason. A shorter one needs no new room and is written.
TEST_F(CReplacingFileTest, AFileWrittenInPlaceOnAFullDiskStaysAsItWas)
{
    const SmallDisk disk(64 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Unavailable();
    const fs::path shared = disk.Path() / "shared";
    const fs::path target = shared / "Taliso.INI";
    const std::string old = MakeSharedFile(shared);
    ASSERT_TRUE(disk.Fill());

    // 0 written, 1 refused as a full disk named after the target, else what went wrong.
    auto save = [&](const std::string& text) {
        return unprivileged::Run([&] {
            CReplacingFile file;
            if (!file.OpenReplacing(target.c_str()) || !file.IsWritingInPlace())
                return 10;
            try {
                Write(file, text);
                file.Commit();
                file.Close();
            } catch (const CFileException& error) {
                return error.m_cause == CFileException::diskFull && error.m_lOsError == ENOSPC &&
                               error.m_strFileName == CString(target.c_str())
                           ? 1
                           : 11;
            }
            return 0;
        });
    };
    EXPECT_EQ(save(std::string(3 * 4096, 'n')), 1);
    EXPECT_EQ(Read(target), old) << "byte for byte";
    EXPECT_EQ(save("[SETUP]\nPort=2\n"), 0);
    EXPECT_EQ(Read(target), "[SETUP]\nPort=2\n");
    fs::permissions(shared, fs::perms(0755));
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(shared))
        entries.push_back(entry.path().filename());
    EXPECT_EQ(entries, std::vector<fs::path>{"Taliso.INI"});
}

// Whether a file was written or cut since the last look: the system tells of every write
// and change of length (not of a reservation refused).
class ModifyWatch {
public:
    explicit ModifyWatch(const fs::path& path) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        m_watching = m_fd >= 0 && ::inotify_add_watch(m_fd, path.c_str(), IN_MODIFY) >= 0;
    }
    ~ModifyWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ModifyWatch(const ModifyWatch&) = delete;
    ModifyWatch& operator=(const ModifyWatch&) = delete;

    bool Watching() const { return m_watching; }
    bool Modified()
    {
        alignas(struct inotify_event) char events[4096];
        bool modified = false;
        while (::read(m_fd, events, sizeof events) > 0)
            modified = true;
        return modified;
    }

private:
    int m_fd;
    bool m_watching = false;
};

// A limit on the size of the files the writer may make (ulimit -f) stops a write in place
// on any disk: a content that fits the old length is reserved and stopped part way through
// its overwrite, and the bytes written are put back; a longer one is refused at its
// reservation, before a byte is written.
TEST_F(CReplacingFileTest, AnOverwriteStoppedPartWayLeavesTheFileAsItWas)
{
    constexpr rlim_t kFileSizeLimit = 1000;
    const fs::path shared = m_dir / "shared";
    const fs::path target = shared / "Taliso.INI";
    const std::string old = MakeSharedFile(shared);
    fs::permissions(m_dir, fs::perms(0755));
    ModifyWatch watch(target);
    ASSERT_TRUE(watch.Watching()) << std::strerror(errno);

    struct Case {
        const char* what;
        std::size_t length; // of the new content
        bool untouched;     // refused before the first byte
    };
    for (const Case& c : {Case{"shorter than the old: stopped after the reservation", 4000, false},
                          Case{"longer than the limit: refused at the reservation", 3 * 4096, true}}) {
        SCOPED_TRACE(c.what);
        // 0 refused as too big, named after the target; else what went wrong.
        const int result = unprivileged::Run([&] {
            CReplacingFile file;
            if (!file.OpenReplacing(target.c_str()) || !file.IsWritingInPlace())
                return 10;
            Write(file, std::string(c.length, 'n'));
            // The file in memory is bound by the limit as well: it is set once that is written.
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = {kFileSizeLimit, kFileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 11;
            try {
                file.Commit();
            } catch (const CFileException& error) {
                return error.m_lOsError == EFBIG && error.m_strFileName == CString(target.c_str()) ? 0 : 12;
            }
            return 13;
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Read(target), old) << "byte for byte";
        EXPECT_EQ(watch.Modified(), !c.untouched);
    }
    fs::permissions(shared, fs::perms(0755));
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(shared))
        entries.push_back(entry.path().filename());
    EXPECT_EQ(entries, std::vector<fs::path>{"Taliso.INI"});
}

// From now on the calling process gets the error for every call of the system function
// numbered so, as a disk that answers it so would give it; false when the system would
// not take the filter. For a child process of the test only.
namespace {
bool AnswerSystemCall(long number, int error)
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(number), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (__u32(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
} // namespace

// A write in place that fails after the file was lengthened gives it back its old length,
// not only its old bytes. A content longer than the old is reserved first: on a disk that
// cannot reserve (it answers fallocate with "not supported"), the C library reserves by
// writing a byte into each block, which lengthens the file block by block until a size
// limit stops it; on a disk that fails the write-back (the sync answers EIO), the whole
// longer content was written before the failure.
TEST_F(CReplacingFileTest, AFailureAfterTheFileWasLengthenedLeavesTheFileAsItWas)
{
    constexpr std::size_t kNewLength = 3 * 4096;
    // Above the old length and the block after it, below the new length.
    constexpr rlim_t kFileSizeLimit = 10000;
    const fs::path shared = m_dir / "shared";
    const fs::path target = shared / "Taliso.INI";
    const std::string old = MakeSharedFile(shared);
    ASSERT_LT(old.size(), 8192u);
    fs::permissions(m_dir, fs::perms(0755));

    struct Case {
        const char* what;
        long call;
        int answer;
        bool limited; // by kFileSizeLimit
        int error;    // that the commit reports
    };
    for (const Case& c : {Case{"a disk that cannot reserve, the reservation stopped by a size limit", SYS_fallocate,
                               EOPNOTSUPP, true, EFBIG},
                          Case{"a disk that fails the write-back", SYS_fsync, EIO, false, EIO}}) {
        SCOPED_TRACE(c.what);
        std::ofstream(target, std::ios::binary | std::ios::trunc) << old;
        // 0 failed as expected, named after the target; else what went wrong.
        const int result = unprivileged::Run([&] {
            CReplacingFile file;
            if (!file.OpenReplacing(target.c_str()) || !file.IsWritingInPlace())
                return 10;
            Write(file, std::string(kNewLength, 'n'));
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = {kFileSizeLimit, kFileSizeLimit};
            if ((c.limited && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) || !AnswerSystemCall(c.call, c.answer))
                return 11;
            try {
                file.Commit();
            } catch (const CFileException& error) {
                return error.m_lOsError == c.error && error.m_strFileName == CString(target.c_str()) ? 0 : 12;
            }
            return 13;
        });
        EXPECT_EQ(result, 0);
        const std::string now = Read(target);
        EXPECT_EQ(now.size(), old.size()) << "the file's length";
        EXPECT_TRUE(now.substr(0, old.size()) == old) << "the file's old bytes";
    }
    fs::permissions(shared, fs::perms(0755));
}

// The new file gets the group of the one it replaces (a group the user is in), not the
// user's own; where even the group cannot be given, the file is written in place.
TEST_F(CReplacingFileTest, AReplacedFileKeepsItsGroup)
{
    const fs::path target = m_dir / "area.mon";
    std::ofstream(target) << "old";
    gid_t group = 0;
    std::vector<gid_t> childGroups;
    if (unprivileged::RunningAsRoot()) {
        group = 4242;
        childGroups = {group};
        fs::permissions(m_dir, fs::perms(0777));
    } else {
        std::vector<gid_t> groups(std::size_t(::getgroups(0, nullptr)));
        groups.resize(std::size_t(::getgroups(int(groups.size()), groups.data())));
        for (const gid_t candidate : groups) {
            if (candidate != ::getegid())
                group = candidate;
        }
        if (group == 0)
            GTEST_SKIP() << "the user is in no group besides the own one";
    }
    ASSERT_EQ(::chown(target.c_str(), uid_t(-1), group), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0664), 0);

    EXPECT_EQ(unprivileged::Run([&] { return Save(target, "new") ? 0 : 1; }, childGroups), 0);
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(StatusOf(target).st_gid, group);
    EXPECT_EQ(StatusOf(target).st_mode & 07777, 0664u);

    if (!unprivileged::RunningAsRoot())
        return; // only root can give a file a group its writer is not in
    ASSERT_EQ(::chown(target.c_str(), 0, group), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    const int result = unprivileged::Run([&] {
        CReplacingFile file;
        if (!file.OpenReplacing(target.c_str()))
            return 1;
        Write(file, "in place");
        file.Commit();
        return file.IsWritingInPlace() ? 2 : 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Read(target), "in place");
    EXPECT_EQ(StatusOf(target).st_gid, group);
    EXPECT_EQ(StatusOf(target).st_uid, 0u) << "in place, the owner stays too";
}

// A link to a file not there yet: the file is made where the chain of links ends, and
// every link stays a link.
TEST_F(CReplacingFileTest, ALinkToAFileNotThereGetsTheFileAtItsEnd)
{
    fs::create_directory(m_dir / "sub");
    fs::create_symlink("sub/later.kvr", m_dir / "first.kvr");
    fs::create_symlink(m_dir / "first.kvr", m_dir / "second.kvr");
    SyncWatch watch;
    ASSERT_TRUE(Save(m_dir / "second.kvr", "new"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "first.kvr"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "second.kvr"));
    EXPECT_EQ(Read(m_dir / "sub" / "later.kvr"), "new");
    EXPECT_EQ(watch.Take(), SyncWatch::DurableWriteOf(m_dir / "sub" / "later.kvr"));
    ASSERT_TRUE(Save(m_dir / "second.kvr", "newer")) << "and replaced through them";
    EXPECT_EQ(Read(m_dir / "sub" / "later.kvr"), "newer");
    EXPECT_TRUE(fs::is_symlink(m_dir / "second.kvr"));
}

// Names up to the longest a folder takes save, made and replaced: the temporary file's
// name never grows beyond that limit.
TEST_F(CReplacingFileTest, NamesOfTheLongestLengthSave)
{
    for (std::size_t length = 250; length <= NAME_MAX; ++length) {
        SCOPED_TRACE(length);
        const fs::path target = m_dir / (std::string(length - 4, 'n') + ".kvr");
        EXPECT_LE(fs::path(CReplacingFile::TemporaryPathFor(target.c_str())).filename().string().size(),
                  std::size_t(NAME_MAX));
        EXPECT_TRUE(Save(target, "first"));
        EXPECT_TRUE(Save(target, "second"));
        EXPECT_EQ(Read(target), "second");
        EXPECT_EQ(Entries(), std::vector<fs::path>{target.filename()});
        fs::remove(target);
    }
}

} // namespace
