#pragma once
// Qt's application object takes every locale category from the desktop. Numbers in
// texts, files and the C library's formatting keep the C notation, a point, under every
// locale; dates and times stay in the user's locale (CTime reads them on its own).

// Sets LC_NUMERIC back to "C"; called right after the application object is made.
void AfxResetNumericLocale();
