#pragma once
// A file written whole and put in place of its target only once it is complete and on the
// disk. The writes go to a temporary file beside the target; Commit syncs it, renames it
// over the target and syncs the folder, so after a crash or a power loss the target is
// the old file or the new one, never an empty or partial one. Without Commit (a failed
// write, an exception) the temporary file is removed and the target stays as it was.
//
// The temporary file has a fixed name (".<name>.tmp", or ".~<hash>.tmp" where that would
// be too long), held under an exclusive lock by its writer until it is renamed or
// removed; one left behind by a writer that died is taken over. A symbolic link as target
// stays a link: the file at the end of its chain is replaced, or made when not there yet.
// The new file keeps the permission bits, the group and, where the user may give it, the
// owner of the file it replaces; a file the user may not write is not replaced (access
// denied).
//
// A file the user may write in a folder the user may not (a shared folder), or one whose
// group the new file could not keep, is written in place instead: the writes collect in
// memory, and Commit first reserves the new length on the disk for the target, then
// overwrites it, cuts it to the new length and syncs it. A full disk refuses the
// reservation before a byte of the old content is touched; a write that fails later puts
// the old content back, so a failed write leaves the target as it was on either road
// (only a crash amid the overwrite can leave it part old, part new). To be put back, the
// target must be readable as well as writable there.
#include "framework/core/CFile.h"

#include <functional>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

class CReplacingFile : public CFile {
    DECLARE_DYNAMIC(CReplacingFile)
public:
    CReplacingFile() = default;
    ~CReplacingFile() override; // removes the temporary file unless committed

    // Creates the temporary file for the target, open for writing; FALSE with the cause
    // in *pError, named after the target. Errors of later writes name the target too.
    BOOL OpenReplacing(LPCTSTR lpszTarget, CFileException* pError = nullptr);
    // Whether a file already at the target is one OpenReplacing could replace: FALSE for
    // a folder or a file the user may not write, with the cause in *pError as
    // OpenReplacing gives it. A target not there yet passes; its folder is tried only by
    // the write.
    static BOOL MayReplace(LPCTSTR lpszTarget, CFileException* pError = nullptr);
    // Syncs the written file, renames it over the target and syncs the folder. The file
    // stays open (now as the target) until Close. Throws CFileException; the temporary
    // file is then removed.
    void Commit();
    // Both close the file; unless committed, the temporary file is removed first (in
    // place, the target is left untouched).
    void Close() override;
    void Abort() override;

    // Whether Commit writes the target itself rather than renaming a new file over it.
    BOOL IsWritingInPlace() const { return m_inPlace ? TRUE : FALSE; }

    // The temporary file a replacement of the target writes first.
    static std::string TemporaryPathFor(LPCTSTR lpszTarget);

    // Tests observe the syncs: after each, the observer gets the path synced (the
    // temporary file before its rename, the folder after it). Returns the previous one.
    using SyncObserver = std::function<void(const std::string& path)>;
    static SyncObserver SetSyncObserver(SyncObserver observer);

private:
    // The steps of OpenReplacing; each returns 0 or the errno value of its failure.
    int OpenFor(const std::string& named);
    int ClaimTemporaryBeside(mode_t mode);
    int TakeOverAttributes(const struct stat& existing);
    int OpenInPlace();

    static void ReportOpenFailure(int error, const std::string& named, CFileException* pError);
    void RemoveTemporary();
    void CloseTarget();
    void CommitInPlace();

    std::string m_temporary; // empty once renamed or removed
    std::string m_target;
    bool m_inPlace = false;
    int m_targetFd = hFileNull; // the target while written in place, locked
};
