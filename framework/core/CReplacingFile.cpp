#include "framework/core/CReplacingFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CReplacingFile, CFile)

namespace {

// As many links as the system follows itself before it gives up (ELOOP).
constexpr int kMaxSymbolicLinks = 40;
// What a read of a whole file asks for beyond the length it was told.
constexpr std::size_t kReadChunk = 4096;

std::mutex s_observerLock;
CReplacingFile::SyncObserver s_observer;

// Syncs the descriptor and tells the observer; a file system that cannot sync (EINVAL)
// has nothing to lose.
bool Sync(int fd, const std::string& path)
{
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EINVAL && errno != EROFS)
            return false;
        break;
    }
    CReplacingFile::SyncObserver observer;
    {
        const std::lock_guard<std::mutex> lock(s_observerLock);
        observer = s_observer;
    }
    if (observer)
        observer(path);
    return true;
}

// The file a write replaces: the end of a chain of symbolic links, so the links stay,
// also when that file is not there yet.
std::string ResolvedTarget(const char* fileName)
{
    namespace fs = std::filesystem;
    fs::path path = fileName;
    for (int hop = 0; hop < kMaxSymbolicLinks; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            break;
        const fs::path next = fs::read_symlink(path, error);
        if (error)
            break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.string() : resolved.string();
}

// Why an existing file cannot be replaced at all, as an errno value; 0 when it can.
int RefusalOf(const std::string& target, const struct stat& existing)
{
    if (S_ISDIR(existing.st_mode))
        return EISDIR;
    // A file the user may not write stays, though its folder would let a rename replace it.
    if (::access(target.c_str(), W_OK) != 0)
        return errno;
    return 0;
}

std::string DirectoryOf(const std::filesystem::path& path)
{
    return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

// 64-bit FNV-1a: a short, fixed stand-in for a name too long to be part of another.
std::uint64_t NameHash(const std::string& name)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 0x100000001b3u;
    }
    return hash;
}

std::string TemporaryBeside(const std::string& target)
{
    const std::string name = std::filesystem::path(target).filename().string();
    std::string temporary = "." + name + ".tmp";
    if (temporary.size() > NAME_MAX) {
        char hashed[32];
        std::snprintf(hashed, sizeof hashed, ".~%016llx.tmp", static_cast<unsigned long long>(NameHash(name)));
        temporary = hashed;
    }
    return DirectoryOf(target) + "/" + temporary;
}

bool LockExclusive(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Whether path still names the file open as fd.
bool StillNamed(int fd, const std::string& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// Closes the descriptor when the scope ends, unless it was released.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// The temporary file belongs to whoever holds the lock on the file it names; the
// holder renames it away or removes it before letting go. One found there with no
// holder is what an interrupted write left: it is removed and made anew, so a new
// file never inherits its permissions.
enum class Claim { Owned, Retry, Failed };

Claim RemoveIfAbandoned(const std::string& temporary)
{
    FileDescriptor existing(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC));
    if (existing.Get() < 0)
        return errno == ENOENT ? Claim::Retry : Claim::Failed;
    if (!LockExclusive(existing.Get()))
        return Claim::Failed;
    if (StillNamed(existing.Get(), temporary))
        ::unlink(temporary.c_str());
    return Claim::Retry;
}

Claim ClaimTemporary(const std::string& temporary, mode_t mode, int& owned)
{
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd.Get() < 0)
        return errno == EEXIST ? RemoveIfAbandoned(temporary) : Claim::Failed;
    if (!LockExclusive(fd.Get()))
        return Claim::Failed;
    // Another writer may have taken the fresh empty file for an abandoned one.
    if (!StillNamed(fd.Get(), temporary))
        return Claim::Retry;
    owned = fd.Release();
    return Claim::Owned;
}

// The new file gets the old one's group, and its owner where the user may give it (only
// a privileged user may); false when even the group cannot be kept.
bool KeepOwnership(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) == 0)
        return true;
    return ::fchown(fd, uid_t(-1), old.st_gid) == 0;
}

// The whole content of the file open as fd, read from its start without moving its
// position; false with errno set.
bool ReadWhole(int fd, std::vector<char>& bytes)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return false;
    bytes.resize(std::size_t(status.st_size));
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size())
            bytes.resize(done + kReadChunk);
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    bytes.resize(done);
    return true;
}

// Writes the bytes over the start of the file open as fd; false with errno set.
bool WriteFromStart(int fd, const std::vector<char>& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        done += std::size_t(put);
    }
    return true;
}

// Makes sure the disk holds blocks for the first length bytes of the file, so that
// overwriting them cannot run out of space; an errno value on failure. Where the file
// system cannot reserve, nothing is risked: the failure is the answer.
int Reserve(int fd, std::size_t length)
{
    if (length == 0)
        return 0;
    int error = 0;
    do {
        error = ::posix_fallocate(fd, 0, off_t(length));
    } while (error == EINTR);
    return error;
}

// Gives the file the length back where it has another; one that kept it is left alone,
// its time too.
void RestoreLength(int fd, std::size_t length)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size != off_t(length))
        ::ftruncate(fd, off_t(length));
}

// The file as it was: its old bytes and length, on the disk.
void PutBack(int fd, const std::vector<char>& original)
{
    WriteFromStart(fd, original);
    ::ftruncate(fd, off_t(original.size()));
    ::fsync(fd);
}

// Writes the replacement over the file open as fd (named path), which holds original;
// 0, or the errno value of the failure with the file as it was.
int OverwriteKeepingOriginal(int fd, const std::vector<char>& replacement, const std::vector<char>& original,
                             const std::string& path)
{
    const int reserveError = Reserve(fd, replacement.size());
    if (reserveError != 0) {
        // A reservation given up half way may have lengthened the file.
        RestoreLength(fd, original.size());
        return reserveError;
    }
    if (WriteFromStart(fd, replacement) && ::ftruncate(fd, off_t(replacement.size())) == 0 && Sync(fd, path))
        return 0;
    const int error = errno;
    PutBack(fd, original);
    return error;
}

// Where the temporary file cannot be made because the folder refuses it, the target
// itself may still be writable.
bool FolderRefused(int error)
{
    return error == EACCES || error == EPERM;
}

} // namespace

CReplacingFile::~CReplacingFile()
{
    RemoveTemporary();
    CloseTarget();
}

std::string CReplacingFile::TemporaryPathFor(LPCTSTR lpszTarget)
{
    return TemporaryBeside(ResolvedTarget(lpszTarget != nullptr ? lpszTarget : ""));
}

CReplacingFile::SyncObserver CReplacingFile::SetSyncObserver(SyncObserver observer)
{
    const std::lock_guard<std::mutex> lock(s_observerLock);
    return std::exchange(s_observer, std::move(observer));
}

void CReplacingFile::ReportOpenFailure(int error, const std::string& named, CFileException* pError)
{
    if (pError == nullptr)
        return;
    pError->m_cause = OpenFailureCause(error, named);
    pError->m_lOsError = error;
    pError->m_strFileName = CString(named);
}

BOOL CReplacingFile::OpenReplacing(LPCTSTR lpszTarget, CFileException* pError)
{
    Abort();
    const std::string named = lpszTarget != nullptr ? lpszTarget : "";
    const int error = OpenFor(named);
    if (error == 0)
        return TRUE;
    Abort();
    ReportOpenFailure(error, named, pError);
    return FALSE;
}

BOOL CReplacingFile::MayReplace(LPCTSTR lpszTarget, CFileException* pError)
{
    const std::string named = lpszTarget != nullptr ? lpszTarget : "";
    const std::string target = ResolvedTarget(named.c_str());
    struct stat existing {};
    if (named.empty() || ::stat(target.c_str(), &existing) != 0)
        return TRUE;
    const int refusal = RefusalOf(target, existing);
    if (refusal == 0)
        return TRUE;
    ReportOpenFailure(refusal, named, pError);
    return FALSE;
}

int CReplacingFile::OpenFor(const std::string& named)
{
    if (named.empty())
        return ENOENT;
    m_target = ResolvedTarget(named.c_str());
    m_strFileName = CString(named);
    struct stat existing {};
    if (::stat(m_target.c_str(), &existing) != 0)
        return ClaimTemporaryBeside(0666);
    if (const int refusal = RefusalOf(m_target, existing); refusal != 0)
        return refusal;
    const int claimError = ClaimTemporaryBeside(0600);
    if (claimError != 0)
        return FolderRefused(claimError) ? OpenInPlace() : claimError;
    return TakeOverAttributes(existing);
}

int CReplacingFile::ClaimTemporaryBeside(mode_t mode)
{
    const std::string temporary = TemporaryBeside(m_target);
    // Each retry follows another writer's progress, so the bound is only a safety net.
    int owned = -1;
    Claim claim = Claim::Retry;
    for (int attempt = 0; attempt < 10000 && claim == Claim::Retry; ++attempt)
        claim = ClaimTemporary(temporary, mode, owned);
    if (claim != Claim::Owned)
        return claim == Claim::Retry ? EBUSY : errno;
    m_hFile = owned;
    m_temporary = temporary;
    return 0;
}

// The new file takes the place of the existing one with its owner, group and mode.
int CReplacingFile::TakeOverAttributes(const struct stat& existing)
{
    if (!KeepOwnership(m_hFile, existing)) {
        RemoveTemporary();
        CFile::Abort();
        return OpenInPlace();
    }
    // After the change of owner, which may clear the set-id bits.
    return ::fchmod(m_hFile, existing.st_mode & 07777) == 0 ? 0 : errno;
}

// The target is opened and locked now, but touched only by Commit: until then the
// writes go to a file in memory.
int CReplacingFile::OpenInPlace()
{
    FileDescriptor target(::open(m_target.c_str(), O_RDWR | O_CLOEXEC));
    if (target.Get() < 0 || !LockExclusive(target.Get()))
        return errno;
    const int pending = ::memfd_create("taliso-in-place", MFD_CLOEXEC);
    if (pending < 0)
        return errno;
    m_hFile = pending;
    m_targetFd = target.Release();
    m_inPlace = true;
    return 0;
}

void CReplacingFile::Commit()
{
    RequireOpen();
    if (m_inPlace) {
        CommitInPlace();
        return;
    }
    if (m_temporary.empty())
        return;
    const bool synced = Sync(m_hFile, m_temporary);
    const int syncError = errno;
    if (!synced || ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = synced ? errno : syncError;
        Abort();
        ThrowErrno(error);
    }
    m_temporary.clear();
    // The rename is the folder's change: without this sync it may be lost with the power.
    const FileDescriptor folder(::open(DirectoryOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        Sync(folder.Get(), DirectoryOf(m_target));
}

// Once the target holds the new content, it is the open file, positioned as the writes
// left the file in memory, so later writes go on where they ended.
void CReplacingFile::CommitInPlace()
{
    const off_t position = ::lseek(m_hFile, 0, SEEK_CUR);
    std::vector<char> replacement;
    std::vector<char> original;
    const bool read = position >= 0 && ReadWhole(m_hFile, replacement) && ReadWhole(m_targetFd, original);
    int error = read ? OverwriteKeepingOriginal(m_targetFd, replacement, original, m_target) : errno;
    if (error == 0 && ::lseek(m_targetFd, position, SEEK_SET) < 0)
        error = errno;
    if (error != 0) {
        Abort();
        ThrowErrno(error);
    }
    ::close(m_hFile);
    m_hFile = std::exchange(m_targetFd, hFileNull);
    m_inPlace = false;
}

void CReplacingFile::Close()
{
    RemoveTemporary();
    CloseTarget();
    CFile::Close();
}

void CReplacingFile::Abort()
{
    RemoveTemporary();
    CloseTarget();
    CFile::Abort();
}

// The target of a write in place that was not committed: left as it was.
void CReplacingFile::CloseTarget()
{
    m_inPlace = false;
    if (m_targetFd != hFileNull)
        ::close(std::exchange(m_targetFd, hFileNull));
}

// Removed while the lock is still held, so no other writer takes it over meanwhile.
void CReplacingFile::RemoveTemporary()
{
    if (m_temporary.empty())
        return;
    if (m_hFile != hFileNull && StillNamed(m_hFile, m_temporary))
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}
