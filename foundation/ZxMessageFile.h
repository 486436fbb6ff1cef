#pragma once
// Message files: one per catalog, at "<VORNMSGS>/<catalog>.<VORNLNG>". The file is a sequence of
// 256-byte blocks (the last may be shorter), each scrambled by itself into the same number of
// bytes. The first block holds, unscrambled, the 8-bit header "FICHIER de MESSAGES:%S:%S\n"
// formed with the catalog name and the language (UTF-8) and a zero byte; the rest is UTF-16LE
// text of lines "NUMBER:text", with comment lines starting with '#' and backslash escapes.
//
// The scrambling keeps the files from being plain text on disk; it is obfuscation, not
// protection. Position i of a block maps the plain byte p to S[(p + i) mod 256] xor K(i), with S
// the fixed substitution table of BuildDescrambleTable and K(i) = (73 i + 41) mod 256.
#include <cstdio>

#include "foundation/ZxAvelExport.h"

// Size of a block, of the substitution table, and of a line read from a decoded file
// (terminator included; a longer line arrives in pieces).
inline constexpr int ZX_MESSAGE_BLOCK_SIZE = 256;
inline constexpr int ZX_MESSAGE_LINE_SIZE = 1024;

// Fills the 256-byte substitution table of the scheme (a fixed permutation of 0..255).
ZX_AVEL_API void BuildDescrambleTable(unsigned char* substitution);
// Prepares the 256 x 256 lookup table from the substitution table (size must be 256). Answers 0,
// or -1 when the table cannot be allocated: blocks are then left as they are.
ZX_AVEL_API int PrepareDescrambleTable(const unsigned char* substitution, int size);
// Unscrambles n bytes (at most 256) of one block into out.
ZX_AVEL_API void DescrambleMessageBlock(const unsigned char* block, int n, unsigned char* out);

// Checks the header of an open message file and writes its unscrambled text to stream. Answers
// 0, or -1 when the file is shorter than one block, its header differs from the expected one
// (or cannot be formed), or the stream cannot be written.
ZX_AVEL_API int DecodeMessageFile(int fd, std::FILE* stream, const wchar_t* catalog,
                                  const wchar_t* language);
// A new temporary stream (its file has no name and vanishes when closed), or null after a
// report on the standard error and through DefaultIoPrintMessage.
ZX_AVEL_API std::FILE* CreateTempStream();
// Reads and decodes the message file at path into a new temporary stream, rewound. Null on
// failure; a file that cannot be opened, or a stream that cannot be made, is reported on the
// standard error once per path.
ZX_AVEL_API std::FILE* OpenMessageFileStream(const wchar_t* path, const wchar_t* catalog,
                                             const wchar_t* language);
// Searches a decoded file for the first line "number:..." that is not a comment. Only whole lines
// are matched: the continuation pieces of a line longer than 1023 characters are skipped. Answers
// true with the line (or its first 1023 characters) in line.
ZX_AVEL_API bool FindMessageLine(std::FILE* stream, const wchar_t* number,
                                 wchar_t (&line)[ZX_MESSAGE_LINE_SIZE]);
// Decodes the text of a found line (what follows "number:") into answer: without its line end,
// with the escapes \\ \b \f \n \r \t \v replaced (a backslash before any other character stands
// for that character; a final lone backslash is dropped), cut to answerSize - 1 characters and
// always terminated.
ZX_AVEL_API void DecodeMessageText(const wchar_t* text, wchar_t* answer, int answerSize);

// Test access: forgets which unreadable files were reported.
ZX_AVEL_API void ZxMessageFileResetForTesting();
