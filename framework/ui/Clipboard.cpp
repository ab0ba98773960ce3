/*
 * Emulates the Win32 clipboard calls on top of the Qt clipboard. A process-wide state records
 * whether the clipboard is open and which window opened it. EmptyClipboard, GetClipboardData and
 * SetClipboardData fail unless OpenClipboard succeeded first, and CloseClipboard ends that
 * session. Each format number maps to a MIME type. Blocks returned by GetClipboardData stay owned
 * here and are freed at CloseClipboard.
 */
#include "framework/ui/Clipboard.h"

#include "framework/core/NeverDestroyed.h"
#include "framework/ui/WindowHandle.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <vector>

namespace {

struct ClipboardState {
    bool open = false;
    HWND owner = nullptr;
    std::vector<HGLOBAL> handedOut; // blocks GetClipboardData returned; freed at close
};

ClipboardState& State()
{
    // Created on first use and shared by every clipboard function in this file.
    static NeverDestroyed<ClipboardState> state;
    return state.Get();
}

QString MimeType(UINT format)
{
    if (format == CF_TEXT)
        return QStringLiteral("text/plain");
    // CF_TEXT is text/plain; any other format, say 49161, becomes a type ending in that number, so
    // it matches only data written through this same mapping.
    return QStringLiteral("application/x-taliso-format-%1").arg(format);
}

QClipboard* Board()
{
    // Null when no GUI application is available; every caller treats that as failure.
    if (!AfxEnsureGuiApplication())
        return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

BOOL OpenClipboard(HWND hWndNewOwner)
{
    ClipboardState& state = State();
    // A second open before CloseClipboard fails, as does a missing clipboard.
    if (state.open || Board() == nullptr)
        return FALSE;
    state.open = true;
    state.owner = hWndNewOwner;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& state = State();
    if (!state.open)
        return FALSE;
    // Blocks handed out by GetClipboardData become invalid here, so callers must not keep them
    // past the close.
    for (HGLOBAL block : state.handedOut)
        GlobalFree(block);
    state.handedOut.clear();
    state.open = false;
    state.owner = nullptr;
    return TRUE;
}

BOOL EmptyClipboard()
{
    QClipboard* board = Board();
    if (!State().open || board == nullptr)
        return FALSE;
    board->clear();
    return TRUE;
}

// Unlike the other queries, this one does not require the clipboard to be open.
BOOL IsClipboardFormatAvailable(UINT format)
{
    QClipboard* board = Board();
    const QMimeData* data = board != nullptr ? board->mimeData() : nullptr;
    return data != nullptr && data->hasFormat(MimeType(format));
}

HGLOBAL GetClipboardData(UINT format)
{
    QClipboard* board = Board();
    if (!State().open || board == nullptr)
        return nullptr;
    const QMimeData* data = board->mimeData();
    if (data == nullptr || !data->hasFormat(MimeType(format)))
        return nullptr;
    const QByteArray bytes = data->data(MimeType(format));
    // Empty data still yields a block, of size zero, and the copy is skipped.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::size_t(bytes.size()));
    if (!bytes.isEmpty())
        std::copy(bytes.begin(), bytes.end(), static_cast<char*>(GlobalLock(block)));
    // Recorded so that CloseClipboard frees it; the caller must not free it.
    State().handedOut.push_back(block);
    return block;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL hMem)
{
    QClipboard* board = Board();
    // On every failure path the block is freed, so ownership of hMem always passes to this call.
    if (!State().open || board == nullptr || GlobalLock(hMem) == nullptr) {
        GlobalFree(hMem);
        return nullptr;
    }
    // The formats already there stay; this one is added or replaced.
    auto data = std::make_unique<QMimeData>();
    // The current formats are copied first because setMimeData replaces the whole content.
    if (const QMimeData* current = board->mimeData()) {
        for (const QString& type : current->formats())
            data->setData(type, current->data(type));
    }
    const auto* bytes = static_cast<const char*>(GlobalLock(hMem));
    data->setData(MimeType(format), QByteArray(bytes, qsizetype(GlobalSize(hMem))));
    // Qt's clipboard takes ownership of the QMimeData, hence the release.
    board->setMimeData(data.release());
    GlobalFree(hMem);
    return hMem;
}
