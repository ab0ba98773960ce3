/*
 * Emulates the global-memory handle calls on heap byte blocks, so a memory file's contents can be
 * passed around as a handle. Each handle is a GlobalBlock recorded in a process-wide set. The
 * other calls accept only recorded handles and treat any other value as dead, answering with zero,
 * null or the handle itself.
 */
#include "framework/ui/CSharedFile.h"

#include "framework/core/NeverDestroyed.h"

#include <set>
#include <vector>

IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

struct GlobalBlock {
    std::vector<BYTE> bytes;
    UINT flags = 0;
};

namespace {

std::set<GlobalBlock*>& LiveBlocks()
{
    // A function-local static, so the set exists on first use from any of the calls below.
    static NeverDestroyed<std::set<GlobalBlock*>> blocks;
    return blocks.Get();
}

bool Live(HGLOBAL hMem)
{
    return hMem != nullptr && LiveBlocks().count(hMem) != 0;
}

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, std::size_t dwBytes)
{
    auto* block = new GlobalBlock;
    block->bytes.assign(dwBytes, 0);
    block->flags = uFlags;
    LiveBlocks().insert(block);
    return block;
}

// Returns nullptr after freeing, and the handle itself when it was not live, so a second free of
// the same handle does nothing.
HGLOBAL GlobalFree(HGLOBAL hMem)
{
    if (!Live(hMem))
        return hMem;
    LiveBlocks().erase(hMem);
    delete hMem;
    return nullptr;
}

std::size_t GlobalSize(HGLOBAL hMem)
{
    return Live(hMem) ? hMem->bytes.size() : 0;
}

void* GlobalLock(HGLOBAL hMem)
{
    if (!Live(hMem))
        return nullptr;
    // A zero-size block still gives a usable, distinct address.
    if (hMem->bytes.empty())
        hMem->bytes.reserve(1);
    return hMem->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    (void)hMem; // no lock count: a block is usable whenever it lives
    return FALSE;
}

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes)
    : CMemFile(nGrowBytes), m_nAllocFlags(nAllocFlags)
{
}

HGLOBAL CSharedFile::Detach()
{
    std::vector<BYTE> content = CMemFile::Detach();
    // The file's bytes are moved into a fresh zero-size block that carries the file's allocation
    // flags.
    HGLOBAL block = GlobalAlloc(m_nAllocFlags, 0);
    block->bytes = std::move(content);
    return block;
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow)
{
    // An unknown handle gives size 0 and a null pointer, so the file is attached to no data.
    const std::size_t size = GlobalSize(hGlobalMemory);
    const auto* data = static_cast<const BYTE*>(GlobalLock(hGlobalMemory));
    Attach(data, UINT(size), bAllowGrow ? 4096 : 0);
}
