#pragma once
// Fits a top-level window, frame included, into the work area of its screen: where it is
// too large its client shrinks, then it moves inside. Under a window manager the frame
// (title bar, borders) exists only once the manager has taken the shown window, so the
// fit is made once more then, as the manager draws the frame.
class CWnd;

void AfxFitIntoWorkArea(CWnd& window);
