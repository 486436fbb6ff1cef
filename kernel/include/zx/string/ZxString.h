#pragma once
// The kernel's counted wide string: a handle on a shared block {text, count}. The text is
// NUL-terminated wide text or null (a null string); copies of a handle share the block, and the
// last handle released frees the block and its text. One thread at a time.
#include <cstdint>

#include <zx/base/ZxExport.h>

class ZX_KERNEL_API ZxString
{
public:
  // A null string (no block until one is assigned).
  ZxString() noexcept = default;
  // From narrow text of the process code page (UTF-8 when valid, else Latin-1); null gives a
  // block with a null text.
  ZxString(const char* text);
  // A copy of wide text; null gives a block with a null text.
  ZxString(const wchar_t* text);
  ZxString(const ZxString& source) noexcept;
  ZxString(ZxString&& source) noexcept;
  ~ZxString();

  ZxString& operator=(const ZxString& source) noexcept;
  ZxString& operator=(ZxString&& source) noexcept;
  // A new block from text first, then the old one released: assigning the string's own text is
  // safe.
  ZxString& operator=(const wchar_t* text);

  // Index of the first occurrence of needle, -1 when the text is null or empty, the needle is
  // null, or the text does not contain it.
  int Find(const wchar_t* needle) const;

  // The text (null for a null string).
  const wchar_t* GetText() const noexcept { return m_block != nullptr ? m_block->text : nullptr; }
  bool IsNull() const noexcept { return GetText() == nullptr; }
  // True for a null string and for "".
  bool IsEmpty() const noexcept { return IsNull() || *GetText() == 0; }
  // Number of wide characters before the terminator (0 for a null string).
  int GetLength() const noexcept;
  // Handles sharing the block (0 without a block).
  std::uint32_t GetReferenceCount() const noexcept { return m_block != nullptr ? m_block->count : 0u; }

private:
  struct Block
  {
    wchar_t* text;
    std::uint32_t count;
  };
  static Block* MakeBlock(const wchar_t* text);
  void Release() noexcept;
  // Frees the text (when not null) and the block.
  void FreeBlock() noexcept;

  Block* m_block = nullptr;
};
