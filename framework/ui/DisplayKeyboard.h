#pragma once
// What the display itself knows of the keyboard at the moment of the call. Only a display
// that can tell answers (X11); elsewhere (offscreen, Wayland) every answer is empty and the
// caller keeps to the key events it saw.
#include <qnamespace.h>

#include <optional>

enum class KeyLock { Caps, Num, Scroll };

// The modifiers the program's key state tells apart.
inline constexpr Qt::KeyboardModifiers kHeldModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// Shift, Ctrl and Alt as held now.
std::optional<Qt::KeyboardModifiers> AfxDisplayModifiers();

// Whether the key with this native scan code (as its key events carry it) is held now.
std::optional<bool> AfxDisplayKeyDown(quint32 nativeScanCode);

// Whether the lock's indicator is on.
std::optional<bool> AfxDisplayLockOn(KeyLock lock);
