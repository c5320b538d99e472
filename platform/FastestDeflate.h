// SPDX-License-Identifier: GPL-3.0-or-later
// Makes Qt's PDF engine deflate at zlib's fastest level while a
// FastestDeflate lives.
//
// The engine deflates every picture at zlib's default level and has no
// setting for it; for the window's picture that is half a print's time. At
// the fastest level the page is the same, its file about a fifth larger,
// and made in under half the time.
//
// The program defines zlib's deflateInit_ (what the deflateInit() macro
// calls), to which the dynamic linker binds the engine's calls. Only a
// stream started at the default level while a FastestDeflate lives is
// started at the fastest level instead; zlib is otherwise untouched, and
// deflateInit2() callers name their level themselves. Either level makes
// the same bytes when inflated, so a stream another thread starts meanwhile
// loses nothing.
//
// It must be part of the executable: the dynamic linker looks there first,
// then in the libraries in the order they were loaded, where zlib comes
// before a library that the program loads later. The CMake target
// vorrel_fastest_deflate gives its source to each executable that links it.
#pragma once

class FastestDeflate {
public:
    FastestDeflate();
    ~FastestDeflate();
    FastestDeflate(const FastestDeflate&) = delete;
    FastestDeflate& operator=(const FastestDeflate&) = delete;
};
