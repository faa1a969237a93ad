#pragma once
// Pages of mapped files that the program holds but has no use for a while go back
// to the system; they are read in again from their files on their next use. Pages
// that other programs map too stay where they are, and so do pages written since
// the file was mapped: they are the program's own memory now.

namespace pages {

// Hands back the pages of every file of a disk mapped into the program (the program, its
// libraries, the font files): what is in use comes back at its next use and stays, what only a
// closed window needed stays out. Glyphs drawn so far stay rendered, so a font file is read again
// only for a glyph not drawn before. trimSoon does it a few seconds from now (calls in that while
// make one).
void trim();
void trimSoon();

// What deleted objects held goes back to the allocator, which keeps most of it:
// hands its whole free pages back to the system once control returns to the event
// loop (calls before then make one).
void trimHeapSoon();

} // namespace pages
