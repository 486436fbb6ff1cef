#pragma once
// The message catalog: every text the library may show in the user's language is looked up by a
// key, "CATALOG:NUMBER" (such as "GENERAL:17" or "STEP:538"), together with a default text that is
// the answer when nothing else gives one. Two sources answer: a message resource library named by
// the host (its procedure VornOrGetTxt answers every lookup while it is loaded), else one message
// file per catalog in the directory named by the environment variable VORNMSGS, with the
// language in VORNLNG as its extension (foundation/ZxMessageFile.h).
#include "foundation/ZxAvelExport.h"

class ZxString;

// Size of every answer buffer, in wide characters (terminator included), and their number.
inline constexpr int ZX_MESSAGE_ANSWER_SIZE = 512;
inline constexpr int ZX_MESSAGE_ANSWER_COUNT = 20;
// Most catalogs the table holds; longest key (characters); longest message-file path.
inline constexpr int ZX_MESSAGE_MAX_CATALOGS = 256;
inline constexpr int ZX_MESSAGE_MAX_KEY = 255;
inline constexpr int ZX_MESSAGE_MAX_PATH = 1023;

// The procedure of a message resource library: copies the text of key into out (outSize wide
// characters) and answers a value above 0, or answers 0 or less when it has no text.
using ZxVornOrGetTxtFunc = int (*)(const wchar_t* key, const wchar_t* defaultText, wchar_t* out,
                                   int outSize);

extern "C" {
// Loads the message resource library named (or pathed) by name, after freeing the one loaded
// before. A bare name is searched for the way the system loader searches (LD_LIBRARY_PATH, the
// system directories); give a path to name one file. Failures are shown through the platform's
// message sink. Answers 1 when a library is loaded afterwards (also one without VornOrGetTxt,
// in which case lookups go on using message files), else 0.
ZX_AVEL_API int ZxAvelLoadMessageLibrary(const ZxString& name);
// Frees the message resource library, if any. Answers 0.
ZX_AVEL_API int ZxAvelUnloadMessageLibrary();
}

// The text of key, or defaultText itself (which may be null) when no source has one. A found
// text lives in one of ZX_MESSAGE_ANSWER_COUNT buffers used in turn: print or copy it at once.
// Keys longer than ZX_MESSAGE_MAX_KEY characters are not looked up. A catalog name or language
// holding '/' or ".." is never turned into a file path.
ZX_AVEL_API const wchar_t* GetMessageText(const wchar_t* key, const wchar_t* defaultText);

// Adds a catalog to the table: with a path, the catalog reads that message file (decoded once,
// now); without one (null), it answers default texts for the rest of the process. Answers the
// entry's index, or -1 when the table is full or the file cannot be read (nothing is added).
ZX_AVEL_API int RegisterMessageFile(const wchar_t* catalog, const wchar_t* path,
                                    const wchar_t* language);

// Test access: unloads the resource library and empties the catalog table (closing its streams),
// the ring and the record of reported files, as at load time.
ZX_AVEL_API void ZxMessageCatalogResetForTesting();
